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

  void AddTimer(Timer& timer);
  const std::vector<Timer*>& Timers() const { return timers_; }

  // Runs until Terminate (the real window).
  void Run();
  // Runs until the tick count reaches `deadline` or Terminate (the headless
  // backend, whose clock only moves when it is told to).
  void RunUntil(uint32_t deadline);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Called whenever a timer is switched on or off.
  std::function<void(const Timer&)> OnTimerSwitched;

 private:
  friend class Timer;
  void Switched(Timer& timer);
  // Fires every timer whose time has come; returns whether one fired.
  bool FireDue();
  uint32_t NextDue() const;

  Backend& backend_;
  InputSink& sink_;
  std::vector<Timer*> timers_;
  bool terminated_ = false;
};

}  // namespace platform
