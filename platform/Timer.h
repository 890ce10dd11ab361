// A timer of the form: interval, enabled flag, tag and tick handler. Timers
// fire on the one game thread, from the message loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class MessageLoop;

class Timer {
 public:
  Timer(std::string name, uint32_t interval, int tag) : Interval(interval), Tag(tag), name_(std::move(name)) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  const std::string& Name() const { return name_; }
  bool Enabled() const { return enabled_; }
  // Enabling starts a new interval; disabling a timer inside its own handler
  // stops it at once.
  void SetEnabled(bool on);

  uint32_t Interval;
  int Tag;
  std::function<void()> OnTimer;

 private:
  friend class MessageLoop;
  std::string name_;
  bool enabled_ = false;
  uint32_t due_ = 0;
  MessageLoop* loop_ = nullptr;
};

}  // namespace platform
