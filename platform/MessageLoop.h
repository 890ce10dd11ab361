// The message loop: one thread runs input, timer ticks and sound
// notifications, one handler at a time, each to its end.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Backend.h"
#include "platform/Timer.h"

namespace platform {

class MessageLoop {
 public:
  MessageLoop(Backend& backend, InputSink& sink) : backend_(backend), sink_(sink) {}

  // How long the loop waits for input when no timer runs; with a timer
  // running, never longer than that timer's interval.
  static constexpr uint32_t IdleWaitMs = 100;

  void AddTimer(Timer& timer);
  const std::vector<Timer*>& Timers() const { return timers_; }

  // Runs until Terminate (the real window).
  void Run();
  // Runs until the tick count reaches `deadline` or Terminate (the headless
  // backend, whose clock only moves when it is told to).
  void RunUntil(uint32_t deadline);
  // One round for a host that calls the game back instead of letting it
  // wait (the browser): the repeats of what is held, then every due timer.
  // The host calls again at NextDue, and delivers input between rounds.
  void RunDue();
  // When the next timer or repeat is due (a tick); re-arms timers that a
  // clock stepping back left far in the future.
  uint32_t NextDue();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Called whenever a timer is switched on or off.
  std::function<void(const Timer&)> OnTimerSwitched;

 private:
  friend class Timer;
  void Switched(Timer& timer);
  // Fires every timer whose time has come; returns whether one fired.
  bool FireDue();

  Backend& backend_;
  InputSink& sink_;
  std::vector<Timer*> timers_;
  bool terminated_ = false;
};

}  // namespace platform
