#include "platform/MessageLoop.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace platform {

namespace {
// Signed distance on the wrapping 32-bit tick clock.
int32_t Until(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }
}  // namespace

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (loop_) loop_->Switched(*this);
}

void MessageLoop::AddTimer(Timer& timer) {
  assert(!timer.loop_ && "a timer belongs to one message loop");
  timer.loop_ = this;
  timers_.push_back(&timer);
  if (timer.enabled_) timer.due_ = backend_.TickCount() + timer.Interval;
}

void MessageLoop::Switched(Timer& timer) {
  if (timer.enabled_) timer.due_ = backend_.TickCount() + timer.Interval;
  if (OnTimerSwitched) OnTimerSwitched(timer);
}

uint32_t MessageLoop::NextDue() {
  const uint32_t now = backend_.TickCount();
  int32_t best = std::numeric_limits<int32_t>::max();
  for (Timer* t : timers_) {
    if (!t->enabled_) continue;
    // A tick further away than a whole interval was set on a clock that has
    // since stepped back (a time daemon, a faked clock): waiting for it would
    // freeze the game, deaf to the end signals, for as long as the step. The
    // timer starts a new interval now, so no wait is ever longer than one.
    if (Until(now, t->due_) > static_cast<int32_t>(std::max<uint32_t>(t->Interval, 1))) t->due_ = now + t->Interval;
    best = std::min(best, Until(now, t->due_));
  }
  // Held input repeats on time too.
  if (const auto ms = sink_.MsToNextRepeat(now)) best = std::min(best, static_cast<int32_t>(*ms));
  // Without a running timer, look at the input again in a while.
  if (best == std::numeric_limits<int32_t>::max()) best = static_cast<int32_t>(IdleWaitMs);
  return now + static_cast<uint32_t>(std::max(best, 0));
}

bool MessageLoop::FireDue() {
  // Like the system's timer messages: a late timer fires once, not once for
  // every interval it missed; the earliest due fires first; each due timer
  // fires at most once a round, then the loop looks at the input again.
  const uint32_t now = backend_.TickCount();
  std::vector<Timer*> due;
  for (Timer* t : timers_)
    if (t->enabled_ && Until(now, t->due_) <= 0) due.push_back(t);
  std::stable_sort(due.begin(), due.end(),
                   [](const Timer* a, const Timer* b) { return Until(b->due_, a->due_) < 0; });
  bool fired = false;
  for (Timer* t : due) {
    // An earlier handler may have switched this one off (or off and on again).
    if (terminated_ || !t->enabled_ || Until(backend_.TickCount(), t->due_) > 0) continue;
    const uint32_t next = t->due_ + std::max<uint32_t>(t->Interval, 1);
    t->due_ = Until(backend_.TickCount(), next) < 0 ? backend_.TickCount() : next;
    fired = true;
    if (t->OnTimer) Guarded(backend_, t->OnTimer);
  }
  return fired;
}

void MessageLoop::Run() {
  while (!terminated_) {
    backend_.WaitEvents(NextDue(), sink_);
    if (terminated_) break;
    sink_.DeliverRepeats(backend_.TickCount());
    if (terminated_) break;
    FireDue();
  }
}

void MessageLoop::RunDue() {
  if (terminated_) return;
  sink_.DeliverRepeats(backend_.TickCount());
  if (!terminated_) FireDue();
}

void MessageLoop::RunUntil(uint32_t deadline) {
  while (!terminated_) {
    FireDue();
    if (terminated_) break;
    const uint32_t now = backend_.TickCount();
    if (Until(now, deadline) <= 0) break;
    uint32_t next = NextDue();
    if (Until(deadline, next) > 0) next = deadline;
    backend_.WaitEvents(next, sink_);
    if (!terminated_) sink_.DeliverRepeats(backend_.TickCount());
  }
}

}  // namespace platform
