#include "platform/Focus.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// The cost of going from one area to another by an arrow: twice the way
// along plus the way across, between the centres; none when `to` does not
// lie that way.
std::optional<long> Cost(const Rect& from, const Rect& to, Direction way) {
  const int dx = to.X + to.W / 2 - (from.X + from.W / 2), dy = to.Y + to.H / 2 - (from.Y + from.H / 2);
  const int along = way == Direction::Up ? -dy : way == Direction::Down ? dy : way == Direction::Left ? -dx : dx;
  const int across = way == Direction::Up || way == Direction::Down ? std::abs(dx) : std::abs(dy);
  if (along <= 0) return std::nullopt;
  return 2L * along + across;
}

}  // namespace

void FocusList::Set(std::vector<Focusable*> items) {
  items_ = std::move(items);
  current_ = nullptr;
  ++sets_;
}

void FocusList::Validate() {
  if (!current_ || current_->TakesFocus()) return;
  const Rect from = current_->FocusArea();
  Focusable* best = nullptr;
  long bestCost = 0;
  for (Focusable* f : items_) {
    if (f == current_ || !f->TakesFocus()) continue;
    for (Direction way : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
      if (const auto cost = Cost(from, f->FocusArea(), way); cost && (!best || *cost < bestCost))
        best = f, bestCost = *cost;
    // One standing on the very spot (no way leads there) is the nearest of all.
    if (f->FocusArea() == from) {
      best = f;
      break;
    }
  }
  current_ = best;
}

void FocusList::ShowFirst() {
  const auto it = std::find_if(items_.begin(), items_.end(), [](Focusable* f) { return f->TakesFocus(); });
  current_ = it != items_.end() ? *it : nullptr;
}

void FocusList::Show(Focusable* item) {
  if (item && item->TakesFocus() && std::find(items_.begin(), items_.end(), item) != items_.end())
    current_ = item;
  else
    ShowFirst();
}

void FocusList::Step(int step) {
  const auto at = std::find(items_.begin(), items_.end(), current_);
  if (at == items_.end()) return;
  const int n = static_cast<int>(items_.size());
  for (int i = static_cast<int>(at - items_.begin()), k = 1; k < n; ++k) {
    Focusable* f = items_[static_cast<size_t>(((i + step * k) % n + n) % n)];
    if (f->TakesFocus()) {
      current_ = f;
      return;
    }
  }
}

void FocusList::Move(Direction way) {
  if (!current_) return;
  const Rect from = current_->FocusArea();
  Focusable* best = nullptr;
  long bestCost = 0;
  for (Focusable* f : items_) {
    if (f == current_ || !f->TakesFocus()) continue;
    if (const auto cost = Cost(from, f->FocusArea(), way); cost && (!best || *cost < bestCost))
      best = f, bestCost = *cost;
  }
  if (best) current_ = best;
}

}  // namespace platform
