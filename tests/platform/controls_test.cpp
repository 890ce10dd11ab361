// The window's controls and input routing, against a backend that records
// what the window asks of it.
#include "platform/Controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace platform {
namespace {

// Keeps what the window asked of it: Show counts calls and keeps the last picture and its changed
// rectangles, while cursor slots, text-input switches and error messages are kept in call order.
// The other calls do nothing, and CreateSoundPlayer returns null.
class RecordingBackend final : public Backend {
 public:
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
  void OpenWindow(const std::string&, int, int) override {}
  // Keeps a copy of the whole picture, so tests can compare it with window.Image(). Because
  // `shows` only grows here, a Present that finds nothing changed can be detected by `shows`
  // staying put.
  void Show(const Picture& image, std::span<const Rect> changed) override {
    ++shows;
    shown = image;
    lastChanged.assign(changed.begin(), changed.end());
  }
  bool SetFullScreen(bool) override { return false; }
  void LoadCursor(int, const CursorImage&) override {}
  // Every slot is kept in order, so a test can prove the window asks again only when the slot
  // changes, not on every move.
  void SetCursor(int slot) override { cursors.push_back(slot); }
  // Kept in order, so a test sees focusing an edit turn text input on once and losing that focus
  // turn it off once.
  void SetTextInput(bool on) override { textInput.push_back(on); }
  void ShowError(const std::string& message) override { errors.push_back(message); }
  std::unique_ptr<SoundPlayer> CreateSoundPlayer(const std::string&) override { return nullptr; }
  void WaitEvents(uint32_t, InputSink&) override {}

  int shows = 0;
  Picture shown;
  std::vector<Rect> lastChanged;
  std::vector<int> cursors;
  std::vector<bool> textInput;
  std::vector<std::string> errors;
};

// Counts of what a control's or the form's handlers saw.
struct Seen {
  // Coordinates are whatever the handler was given: the control's own for a control, client
  // coordinates for the form.
  int downs = 0, moves = 0, ups = 0, clicks = 0;
  std::vector<int> keys;
  // Only Watch(Window&) fills this. Keys reach the form as actions when no shown control has the
  // focus.
  std::vector<platform::Action> actions;  // the form's
  int lastX = 0, lastY = 0;
  MouseButton lastButton = MouseButton::Middle;
};

// Hooks a control's four handlers to count calls and keep the last button and position. The
// lambdas hold `s` by reference, so `s` must stay alive while events can still reach `c`.
void Watch(Control& c, Seen& s) {
  c.OnMouseDown = [&s](MouseButton b, int x, int y) { ++s.downs, s.lastButton = b, s.lastX = x, s.lastY = y; };
  c.OnMouseMove = [&s](MouseButton, int x, int y) { ++s.moves, s.lastX = x, s.lastY = y; };
  c.OnMouseUp = [&s](MouseButton b, int x, int y) { ++s.ups, s.lastButton = b, s.lastX = x, s.lastY = y; };
  c.OnKeyDown = [&s](int key) { s.keys.push_back(key); };
}

// The form's counterpart of the control overload. OnAction records the actions that keys no
// control took become.
void Watch(Window& w, Seen& s) {
  w.OnMouseDown = [&s](MouseButton b, int x, int y) { ++s.downs, s.lastButton = b, s.lastX = x, s.lastY = y; };
  w.OnMouseMove = [&s](MouseButton, int x, int y) { ++s.moves, s.lastX = x, s.lastY = y; };
  w.OnMouseUp = [&s](MouseButton b, int x, int y) { ++s.ups, s.lastButton = b, s.lastX = x, s.lastY = y; };
  w.OnAction = [&s](const platform::Action& a) { s.actions.push_back(a); };
}

// A window with one shown button at (100, 100), 113 x 57, watched.
struct ButtonFixture : ::testing::Test {
  // Declared before `window` because the window is built from a reference to it, and members are
  // built in declaration order.
  RecordingBackend backend;
  Window window{backend};
  // Covers client x 100..212 and y 100..156. Controls start hidden (as the hidden-panel tests
  // show), so SetUp shows it.
  Button button{"AddBtn", 100, 100, 113, 57, "Add Player"};
  Seen form, seen;
  void SetUp() override {
    button.Visible = true;
    // The slot the window asks the backend for while the pointer is over the button;
    // CursorAndHotFollowThePointer expects the sequence 1, 11, 1.
    button.Cursor = 11;
    button.OnClick = [this] { ++seen.clicks; };
    Watch(button, seen);
    Watch(window, form);
    window.AddControl(button);
  }
};

// --- the push button ------------------------------------------------------------

TEST_F(ButtonFixture, ClickNeedsLeftPressAndReleaseInsideAnEnabledButton) {
  // Each case presses at (110, 110), inside the button, then moves to and releases at the release
  // point. "released outside" ends at (300, 300), past x 212, so the captured button still gets
  // its up but no click. A disabled button gets neither down nor up, and the form still sees
  // nothing.
  struct Case {
    const char* what;
    MouseButton button;
    int releaseX, releaseY;
    bool enabled;
    int clicks, downs, ups;
  } cases[] = {
      {"left inside", MouseButton::Left, 150, 120, true, 1, 1, 1},
      {"released outside", MouseButton::Left, 300, 300, true, 0, 1, 1},
      {"right button", MouseButton::Right, 150, 120, true, 0, 1, 1},
      {"disabled", MouseButton::Left, 150, 120, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window and button are shared by all cases, so the counters restart each time.
    seen = Seen{};
    form = Seen{};
    button.Enabled = c.enabled;
    window.MouseDown(c.button, 110, 110);
    window.MouseMove(c.releaseX, c.releaseY);
    window.MouseUp(c.button, c.releaseX, c.releaseY);
    EXPECT_EQ(seen.clicks, c.clicks);
    EXPECT_EQ(seen.downs, c.downs);
    EXPECT_EQ(seen.ups, c.ups);
    EXPECT_EQ(form.downs + form.ups, 0) << "a press on a button never reaches the form";
    // Checked after every case, the right button and the outside release included: no case may
    // leave the button drawn pressed.
    EXPECT_FALSE(button.Pressed());
  }
}

// The press at client (110, 130) reaches the handler as (10, 30), the client point less the
// button's left and top. Moving to x 90 leaves the button, so it no longer draws pressed. Back at
// (112, 131) it is pressed again because it still holds the mouse. A release there counts the
// click and leaves it glowing.
TEST_F(ButtonFixture, HandlersGetControlCoordinatesAndPressedFollowsThePointer) {
  window.MouseDown(MouseButton::Left, 110, 130);
  EXPECT_EQ(seen.lastX, 10);
  EXPECT_EQ(seen.lastY, 30);
  EXPECT_TRUE(button.Pressed());
  window.MouseMove(90, 130);
  EXPECT_FALSE(button.Pressed());
  EXPECT_FALSE(button.Hot()) << "no glow while the pointer is off the button";
  window.MouseMove(112, 131);
  EXPECT_TRUE(button.Pressed());
  window.MouseUp(MouseButton::Left, 112, 131);
  EXPECT_EQ(seen.clicks, 1);
  EXPECT_TRUE(button.Hot());
}

// Trace: SetCursor(1) is sent at once. (10, 10) keeps slot 1, so nothing is sent. (120, 120)
// enters the button, so 11 is sent. (121, 121) keeps 11. (20, 20) sends 1 again. Only the two
// moves off the button reach the form.
TEST_F(ButtonFixture, CursorAndHotFollowThePointer) {
  window.SetCursor(1);
  window.MouseMove(10, 10);
  window.MouseMove(120, 120);
  EXPECT_TRUE(button.Hot());
  window.MouseMove(121, 121);
  window.MouseMove(20, 20);
  EXPECT_FALSE(button.Hot());
  EXPECT_EQ(backend.cursors, (std::vector<int>{1, 11, 1})) << "SetCursor only when the slot changes";
  EXPECT_EQ(form.moves, 2);

  window.SetCursor(10);  // the form's own cursor changes while the pointer is off the controls
  EXPECT_EQ(backend.cursors.back(), 10);
  // Hidden, the button no longer counts as under the pointer, so the form's slot 10 stays.
  button.Visible = false;
  window.MouseMove(120, 120);
  EXPECT_EQ(backend.cursors.back(), 10) << "a hidden button sets no cursor";
}

// The panel at (300, 300) is still hidden, so its shown child does not take input: both presses,
// on the hidden button and on the mark, fall to the form.
TEST_F(ButtonFixture, HiddenControlsLetInputFallToTheForm) {
  Panel panel("FullCh", 300, 300, 17, 17);
  Shape mark("Fulls2", 0, 0, 17, 17, Shape::Kind::Circle);
  panel.AddChild(mark);
  mark.Visible = true;  // shown inside its hidden panel
  window.AddControl(panel);
  Seen markSeen;
  Watch(mark, markSeen);
  button.Visible = false;

  for (auto [x, y] : {std::pair{150, 120}, std::pair{305, 305}}) {
    window.MouseDown(MouseButton::Left, x, y);
    window.MouseUp(MouseButton::Left, x, y);
  }
  EXPECT_EQ(seen.downs + seen.clicks + markSeen.downs, 0);
  EXPECT_EQ(form.downs, 2);
  EXPECT_EQ(form.lastX, 305) << "the form gets client coordinates";

  // Once the panel is shown, (305, 306) lies in the mark at panel offset (0, 0), so the mark gets
  // (5, 6). Since the form gets no press, the mark is tried before its parent.
  panel.Visible = true;
  window.MouseDown(MouseButton::Left, 305, 306);
  EXPECT_EQ(markSeen.downs, 1) << "the child before its parent";
  EXPECT_EQ(markSeen.lastY, 6);
}

// The window catches the GameError and hands its text to the backend's ShowError. It also drops
// the button's capture, so the next press at (10, 10) reaches the form. A throw from the form's
// OnAction is shown the same way.
TEST_F(ButtonFixture, AFailingHandlerShowsTheErrorAndTheNextEventStillWorks) {
  button.OnClick = [] { throw GameError("Cannot open file \"x.dat\". No such file or directory."); };
  window.MouseDown(MouseButton::Left, 150, 120);
  window.MouseUp(MouseButton::Left, 150, 120);
  ASSERT_EQ(backend.errors.size(), 1u);
  EXPECT_EQ(backend.errors[0], "Cannot open file \"x.dat\". No such file or directory.");

  window.MouseDown(MouseButton::Left, 10, 10);
  EXPECT_EQ(form.downs, 1) << "the failed click left no capture behind";
  window.MouseUp(MouseButton::Left, 10, 10);
  window.OnAction = [](const platform::Action&) { throw GameError("bad key"); };
  window.KeyDown(vk::Escape);
  EXPECT_EQ(backend.errors.back(), "bad key");
}

// Trace: "&&" shows one '&' and a lone '&' is dropped, even at the end. "a&&&&b" holds two pairs
// and gives "a&&b".
TEST(ShownCaption, DoubledAmpersandShowsOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"Save && Exit", "Save & Exit"},
      {"Start Game", "Start Game"},
      {"&Exit", "Exit"},
      {"a&&&&b", "a&&b"},
      {"tail&", "tail"},
      {"", ""},
  };
  for (auto [caption, shown] : cases) EXPECT_EQ(ShownCaption(caption), shown) << caption;
}

// Trace: each state's button is painted at (5, 7), 113 x 57, over a picture of `under`. The middle
// column x = 5 + 56 = 61 has the face colour two pixels below the top and the gradient colour
// three above the bottom. Border pixels sit on all four edges, including right beside a corner.
// The four corner pixels and the pixel left of the button keep `under`, so the corners are cut
// off.
TEST(PaintButton, EachStateWearsItsColours) {
  struct Case {
    ButtonState state;
    Color face, gradient, border;
  } cases[] = {
      {ButtonState::Normal, {255, 255, 240}, {249, 216, 32}, {100, 100, 0}},
      {ButtonState::Hover, {255, 252, 213}, {220, 188, 5}, {100, 100, 0}},
      {ButtonState::Pressed, {245, 209, 5}, {251, 240, 102}, {100, 100, 0}},
      {ButtonState::Disabled, {238, 238, 238}, {255, 255, 255}, {128, 128, 128}},
  };
  const Color under{1, 2, 3};
  const int l = 5, t = 7, w = 113, h = 57;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    Picture pic;
    pic.SetSize(130, 80, under);
    // Without a caption no ink lands on the sampled column.
    PaintButton(pic, l, t, w, h, "", c.state);  // no caption: the middle column is all gradient
    const int mid = l + w / 2;
    EXPECT_EQ(pic.Pixel(mid, t + 2), c.face);
    EXPECT_EQ(pic.Pixel(mid, t + h - 3), c.gradient);
    for (auto [x, y] : {std::pair{mid, t},
                        {mid, t + h - 1},
                        {l, t + h / 2},
                        {l + w - 1, t + h / 2},
                        {l + 1, t},
                        {l + w - 2, t + h - 1}})
      EXPECT_EQ(pic.Pixel(x, y), c.border) << x << "," << y;
    for (auto [x, y] : {std::pair{l, t}, {l + w - 1, t}, {l, t + h - 1}, {l + w - 1, t + h - 1}, {l - 1, t}})
      EXPECT_EQ(pic.Pixel(x, y), under) << "corners and the outside keep the picture: " << x << "," << y;
  }
}

// Paints "Exit" on black and scans the inside, skipping three pixels at each edge. A pixel whose
// R+G+B is below 450 counts as ink for the top-left of the caption's box. Every face and gradient
// colour in the table above sums higher: the pressed face 245+209+5 = 459 is the closest. The
// darkest pixel seen is kept as the caption's colour.
TEST(PaintButton, CaptionIsCentredGreyWhenDisabledAndSinksWhenPressed) {
  // The caption's ink: bounding box of pixels darker than the face.
  auto ink = [](ButtonState s, int& minX, int& minY, Color& darkest) {
    Picture pic;
    pic.SetSize(113, 57, Color{0, 0, 0});
    PaintButton(pic, 0, 0, 113, 57, "Exit", s);
    minX = minY = 1000;
    int darkestSum = 1000;
    for (int y = 3; y < 54; ++y)
      for (int x = 3; x < 110; ++x) {
        const Color p = pic.Pixel(x, y);
        const int sum = p.R + p.G + p.B;
        if (sum < 450) minX = std::min(minX, x), minY = std::min(minY, y);
        if (sum < darkestSum) darkestSum = sum, darkest = p;
      }
  };
  int nx, ny, px, py, dx, dy;
  Color nDark, pDark, dDark;
  ink(ButtonState::Normal, nx, ny, nDark);
  ink(ButtonState::Pressed, px, py, pDark);
  ink(ButtonState::Disabled, dx, dy, dDark);
  // Trace: pressing moves the caption one pixel right and one down.
  EXPECT_EQ(px, nx + 1);
  EXPECT_EQ(py, ny + 1);
  EXPECT_EQ(nDark, (Color{0, 0, 0}));
  EXPECT_EQ(dDark, (Color{128, 128, 128}));
  const int textW = TextWidth("Exit", Font{});
  // The caption's left edge lies within 3 pixels of where a centred string of that width starts.
  EXPECT_NEAR(nx, (113 - textW) / 2, 3);
}

// --- composing --------------------------------------------------------------------

TEST_F(ButtonFixture, PresentPaintsShowingControlsOverTheFrame) {
  // Trace: the knob at panel x 72..88 has its centre at client (240 + 80, 123 + 8) = (320, 131).
  // While the panel is hidden, that pixel stays the frame's.
  Picture frame;
  frame.SetSize(Window::ClientWidth, Window::ClientHeight, Color{10, 20, 30});
  Panel panel("Tr1", 240, 123, 161, 17);
  panel.BackColor = Rgb(255, 194, 63);
  Shape knob("Track1", 72, 0, 17, 17, Shape::Kind::Circle);
  knob.BrushColor = Rgb(191, 130, 0);
  knob.Visible = true;
  panel.AddChild(knob);
  window.AddControl(panel);  // hidden: neither it nor its knob is painted

  window.Present(frame);
  EXPECT_EQ(backend.shows, 1);
  EXPECT_TRUE(backend.shown.SamePixels(window.Image()));
  // (101, 100) is the button's top border beside its cut corner; (100, 100) is the corner itself
  // and keeps the frame.
  EXPECT_EQ(window.Image().Pixel(101, 100), (Color{100, 100, 0})) << "button border";
  EXPECT_EQ(window.Image().Pixel(100, 100), frame.Pixel(100, 100)) << "button corner";
  EXPECT_EQ(window.Image().Pixel(240 + 80, 131), frame.Pixel(0, 0)) << "hidden panel";

  panel.Visible = true;
  button.Visible = false;
  // Repaint starts from the frame last passed to Present, so the now hidden button's pixels go
  // back to the frame's.
  window.Repaint();
  EXPECT_EQ(backend.shows, 2);
  EXPECT_EQ(window.Image().Pixel(101, 100), frame.Pixel(0, 0)) << "repaint starts again from the frame";
  EXPECT_EQ(window.Image().Pixel(240 + 80, 131), (Color{191, 130, 0})) << "knob centre over its panel";
  EXPECT_EQ(window.Image().Pixel(241, 124), (Color{255, 194, 63})) << "panel outside the knob";
  // (312, 123) is the top-left corner of the knob's 17 x 17 box. The circle does not reach it, so
  // the panel colour shows.
  EXPECT_EQ(window.Image().Pixel(312, 123), (Color{255, 194, 63})) << "the knob's box corner shows the panel";

  // Everything outside the controls is the frame's, pixel for pixel.
  Picture expected = frame;
  // Blanks the panel's box, right and bottom given as 240 + 161 = 401 and 123 + 17 = 140, in both
  // pictures; the button is hidden now, so the rest must match the frame exactly.
  FillRect(expected, 240, 123, 401, 140, Color{0, 0, 0});
  Picture got = window.Image();
  FillRect(got, 240, 123, 401, 140, Color{0, 0, 0});
  EXPECT_TRUE(got.SamePixels(expected));
}

// Only what changed is shown: a frame the same as the last shows nothing, a
// changed frame is shown where it changed, controls over it included (also
// one that stands partly outside the window).
TEST_F(ButtonFixture, OnlyTheChangedPartsAreShown) {
  // Stands at (-30, -20), so only client x 0..69 and y 0..29 of it show. The first Present shows
  // the whole client area.
  Button corner("Corner", -30, -20, 100, 50, "Up");
  corner.Visible = true;
  window.AddControl(corner);
  Picture frame;
  frame.SetSize(Window::ClientWidth, Window::ClientHeight, Color{10, 20, 30});
  window.Present(frame);
  ASSERT_EQ(backend.shows, 1);
  EXPECT_EQ(backend.lastChanged, std::vector<Rect>{(Rect{0, 0, Window::ClientWidth, Window::ClientHeight})});
  const Picture first = window.Image();

  window.Present(frame);
  EXPECT_EQ(backend.shows, 1) << "nothing changed";

  // Trace: the shown area is exactly the frame's change, {0, 0, 200, 120}, though the button under
  // it reaches x 212 and y 156. The unchanged button pixels stay the same, so nothing beyond the
  // change needs showing.
  FillRect(frame, 0, 0, 200, 120, Color{200, 0, 0});  // under both buttons
  window.Present(frame);
  ASSERT_EQ(backend.shows, 2);
  ASSERT_EQ(backend.lastChanged.size(), 1u);
  EXPECT_EQ(backend.lastChanged[0], (Rect{0, 0, 200, 120}));
  // (150, 90) lies above the button and right of the corner button, so it shows the new frame.
  // (60, 20) lies in the corner button, whose pixels are unchanged.
  EXPECT_EQ(window.Image().Pixel(150, 90), (Color{200, 0, 0}));
  EXPECT_EQ(window.Image().Pixel(60, 20), first.Pixel(60, 20)) << "the corner button is painted over the new frame";
  EXPECT_EQ(window.Image().Pixel(150, 130), first.Pixel(150, 130)) << "and so is the other";
  EXPECT_EQ(window.Image().Pixel(100, 100), (Color{200, 0, 0})) << "its rounded corner shows the new frame";

  // A disabled button paints differently, so Repaint shows one rectangle within the button's own
  // 113 x 57 box.
  button.Enabled = false;
  window.Repaint();
  ASSERT_EQ(backend.shows, 3);
  ASSERT_EQ(backend.lastChanged.size(), 1u);
  const Rect& lit = backend.lastChanged[0];
  EXPECT_TRUE(lit.X >= 100 && lit.Y >= 100 && lit.Right() <= 213 && lit.Bottom() <= 157) << "the button alone";
}

// --- capture ------------------------------------------------------------------------

TEST_F(ButtonFixture, ThePressedControlKeepsTheMouseUntilRelease) {
  // The knob's client top-left is (240 + 108, 121) = (348, 121), and the press at (353, 125) falls
  // inside it. After that press the knob holds the mouse. Moves anywhere reach it relative to
  // (348, 121): (600, 300) gives (252, 179), and (150, 120) gives a negative x.
  Panel track("Tr1", 240, 121, 161, 17);
  Shape knob("Track1", 108, 0, 17, 17, Shape::Kind::Circle);
  track.Visible = knob.Visible = true;
  track.AddChild(knob);
  window.AddControl(track);
  Seen knobSeen;
  Watch(knob, knobSeen);

  window.MouseDown(MouseButton::Left, 240 + 108 + 5, 125);
  window.MouseMove(600, 300);  // far outside the knob and the track
  EXPECT_EQ(knobSeen.moves, 1);
  EXPECT_EQ(knobSeen.lastX, 600 - 348);
  EXPECT_EQ(knobSeen.lastY, 300 - 121);
  window.MouseMove(150, 120);  // over the button
  EXPECT_EQ(knobSeen.moves, 2);
  EXPECT_EQ(knobSeen.lastX, 150 - 348) << "negative on the left of the knob";
  EXPECT_FALSE(button.Hot()) << "no glow while another control holds the mouse";
  // The release goes to the knob. The button under the pointer gets no up or click, and the form
  // gets none of the moves.
  window.MouseUp(MouseButton::Left, 150, 120);
  EXPECT_EQ(knobSeen.ups, 1);
  EXPECT_EQ(seen.ups + seen.clicks + form.moves, 0);

  window.MouseMove(600, 300);
  EXPECT_EQ(form.moves, 1) << "released: moves go to the form again";
}

// A press on the form captures the mouse for the form, so the move and release over the button go
// to the form, not the button.
TEST_F(ButtonFixture, APressOnTheFormKeepsTheMouseWithTheForm) {
  window.MouseDown(MouseButton::Left, 10, 10);
  window.MouseMove(150, 120);
  window.MouseUp(MouseButton::Left, 150, 120);
  EXPECT_EQ(form.moves, 1);
  EXPECT_EQ(form.ups, 1);
  EXPECT_EQ(seen.moves + seen.ups, 0);
}

// --- list box ---------------------------------------------------------------------------

struct ListFixture : ButtonFixture {
  // Client x 248..392 and y 53..197. ClickAt takes y relative to the list's top and clicks at x
  // 260, left of the scroll bar.
  ListBox list{"Players", 248, 53, 145, 145};
  int listClicks = 0;
  Seen listSeen;
  void SetUp() override {
    ButtonFixture::SetUp();
    list.Visible = true;
    list.Items = {"ABC", "DEF", "GHI"};
    list.OnClick = [this] { ++listClicks; };
    Watch(list, listSeen);
    window.AddControl(list);
  }
  void ClickAt(int y) {
    window.MouseDown(MouseButton::Left, 260, 53 + y);
    window.MouseUp(MouseButton::Left, 260, 53 + y);
  }
};

TEST_F(ListFixture, AClickSelectsTheRowUnderThePointer) {
  // Offsets here follow 13-pixel rows under a 1-pixel top edge: 1 + 26 + 6 = 33 lies in row 2, and
  // 1 + 12 = 13 is the last pixel of row 0.
  ClickAt(1 + 13 * 2 + 6);
  EXPECT_EQ(list.ItemIndex, 2);
  EXPECT_EQ(listClicks, 1);
  EXPECT_EQ(listSeen.ups, 1);
  ClickAt(1 + 0 + 12);
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(listClicks, 2);

  // Trace: offset 100 falls in row 7, past the three entries, so the selection stays and OnClick
  // does not run.
  ClickAt(100);  // below the entries
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(listClicks, 2);
  EXPECT_EQ(listSeen.ups, 3) << "the mouse-up handler (the click sound) still runs";

  window.MouseDown(MouseButton::Right, 260, 60);
  window.MouseUp(MouseButton::Right, 260, 60);
  EXPECT_EQ(listClicks, 2) << "only the left button chooses";
}

// With 20 entries and 11 rows showing, twelve Down presses end at index 11. The list then scrolls
// to top 1, so rows 1..11 show.
TEST_F(ListFixture, LongListsScrollToKeepTheSelectionInView) {
  list.Items.clear();
  for (int i = 0; i < 20; ++i) {
    std::string item = "P";  // appended, not "P" + ...: GCC 12 warns wrongly about that (-Wrestrict)
    item += std::to_string(i);
    list.Items.push_back(item);
  }
  ASSERT_EQ(list.VisibleRows(), 11);
  window.SetFocus(&list);
  for (int i = 0; i < 12; ++i) window.KeyDown(vk::Down);
  EXPECT_EQ(list.ItemIndex, 11);
  EXPECT_EQ(list.TopIndex(), 1);
  ClickAt(1 + 6);
  EXPECT_EQ(list.ItemIndex, 1) << "rows count from the first entry shown";
  // Setting ItemIndex directly also scrolls it into view. Index 19 as the last row gives top 19 -
  // 10 = 9.
  list.ItemIndex = 19;  // set by the program
  EXPECT_EQ(list.TopIndex(), 9);
  window.KeyDown(vk::Home);
  EXPECT_EQ(list.TopIndex(), 0);
  // The list does not handle Return, so the key is passed on to its OnKeyDown.
  window.KeyDown(vk::Return);
  EXPECT_EQ(listSeen.keys, (std::vector<int>{vk::Return})) << "other keys are the owner's";

  // The scroll bar scrolls without choosing.
  window.MouseDown(MouseButton::Left, 248 + 145 - 4, 53 + 140);
  window.MouseUp(MouseButton::Left, 248 + 145 - 4, 53 + 140);
  EXPECT_EQ(list.TopIndex(), 9);
  EXPECT_EQ(list.ItemIndex, 0);
  EXPECT_EQ(listClicks, 1);
}

// --- edit -----------------------------------------------------------------------------------

struct EditFixture : ButtonFixture {
  // Client x 248..392 and y 205..223. UpperCase makes typed letters upper case, accented and
  // non-Latin ones too.
  Edit edit{"PlayerNameE", 248, 205, 145, 19, "NEW PLAYER"};
  Seen editSeen;
  void SetUp() override {
    ButtonFixture::SetUp();
    edit.Visible = true;
    edit.UpperCase = true;
    Watch(edit, editSeen);
    window.AddControl(edit);
  }
};

// Focusing selects the whole text, so the first typing replaces it. The four Back presses remove
// the characters Я, Ł, É and the space, one multi-byte character at a time, not byte by byte.
TEST_F(EditFixture, FocusSelectsAllSoTypingReplacesTheText) {
  window.SetFocus(&edit);
  EXPECT_TRUE(edit.AllSelected());
  EXPECT_EQ(backend.textInput, (std::vector<bool>{true}));
  window.TextInput("ab");
  window.TextInput("c1 éłя");
  EXPECT_EQ(edit.Text, "ABC1 ÉŁЯ");
  for (int i = 0; i < 4; ++i) window.KeyDown(vk::Back);
  EXPECT_EQ(edit.Text, "ABC1");
  window.KeyDown(vk::Return);
  EXPECT_EQ(editSeen.keys, (std::vector<int>{vk::Return}));
  EXPECT_EQ(edit.Text, "ABC1");
  // Return went to the edit's own handler, so it did not reach the form as an action.
  EXPECT_TRUE(form.actions.empty());
}

TEST_F(EditFixture, EditingKeysAndLimits) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    const char* typed;
    const char* text;
  } cases[] = {
      {"home then type", {vk::Home}, "X", "XNEW PLAYER"},
      {"end, left twice, delete", {vk::End, vk::Left, vk::Left, vk::Delete}, "", "NEW PLAYR"},
      {"left collapses the selection to its start", {vk::Left, vk::Delete}, "", "EW PLAYER"},
      {"right collapses to the end; backspace", {vk::Right, vk::Back}, "", "NEW PLAYE"},
      {"control characters are dropped", {}, "\t\x7f\n", "NEW PLAYER"},
      {"malformed UTF-8 is dropped", {vk::End}, "\xC3(\xE2\x82", "NEW PLAYER("},
      {"MaxLength counts characters", {vk::End}, "ÄÖÜ0123456789", "NEW PLAYERÄÖÜ01234"},
  };
  // Each case restarts from "NEW PLAYER", all selected by the new focus. In the second case End,
  // Left and Left put the caret before "ER", so Delete removes that 'E'. When only dropped input
  // is typed, the selection stays and the text is kept. With MaxLength 18, the ten characters
  // already there leave room for eight more, "ÄÖÜ01234".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit.Text = "NEW PLAYER";
    edit.MaxLength = 18;
    window.SetFocus(&edit);
    for (int k : c.keys) window.KeyDown(k);
    window.TextInput(c.typed);
    EXPECT_EQ(edit.Text, c.text);
  }
}

// Two pixels into the edit is before the first character, so the click puts the caret at 0 and
// selects nothing; typing inserts at the start.
TEST_F(EditFixture, ClickFocusesAndPlacesTheCaret) {
  window.MouseDown(MouseButton::Left, 248 + 2, 210);
  window.MouseUp(MouseButton::Left, 248 + 2, 210);
  EXPECT_EQ(window.Focused(), &edit);
  EXPECT_EQ(edit.CaretPos(), 0u);
  EXPECT_FALSE(edit.AllSelected());
  window.TextInput("a");
  EXPECT_EQ(edit.Text, "ANEW PLAYER");
  // A drag selects: from the start to past the end selects everything.
  window.MouseDown(MouseButton::Left, 249, 210);
  window.MouseMove(390, 210);
  window.MouseUp(MouseButton::Left, 390, 210);
  EXPECT_TRUE(edit.AllSelected());
}

// With no control focused, Space reaches the form as a key action.
TEST_F(EditFixture, KeysGoToTheFormWithoutAShowingFocus) {
  window.KeyDown(vk::Space);
  EXPECT_EQ(form.actions, (std::vector<platform::Action>{platform::KeyAction(vk::Space)}));
  window.SetFocus(&edit);
  // Hiding the focused edit makes the window drop the focus at the next input. "Z" is then lost,
  // Escape goes to the form, and text input is switched off.
  edit.Visible = false;
  window.TextInput("Z");
  window.KeyDown(vk::Escape);
  EXPECT_EQ(form.actions,
            (std::vector<platform::Action>{platform::KeyAction(vk::Space), platform::KeyAction(vk::Escape)}));
  EXPECT_EQ(window.Focused(), nullptr);
  EXPECT_EQ(edit.Text, "NEW PLAYER");
  EXPECT_EQ(backend.textInput, (std::vector<bool>{true, false}));

  // Shown again and focused again: the whole text is selected once more.
  edit.Visible = true;
  window.SetFocus(&edit);
  window.TextInput("q");
  EXPECT_EQ(edit.Text, "Q");
}

// --- text -----------------------------------------------------------------------------------

TEST(Text, MeasuresDrawsAndRejectsBadSizes) {
  // The default font must measure, have its font file present, and be taller than 10 pixels.
  const Font font;
  EXPECT_EQ(TextWidth("", font), 0);
  EXPECT_GT(TextWidth("Hello", font), TextWidth("Hell", font));
  EXPECT_GT(TextHeight(font), 10);
  EXPECT_TRUE(FileExists(FontFileFor(font)));

  Picture pic;
  pic.SetSize(60, 30, Color{255, 255, 255});
  const Picture blank = pic;
  // Drawing an empty string leaves every pixel alone. Text placed mostly off the picture is
  // clipped, not refused.
  DrawText(pic, 0, 0, "", font);
  EXPECT_TRUE(pic.SamePixels(blank));
  DrawText(pic, -20, -10, "Zumbrel", font);  // mostly off the picture
  DrawText(pic, 50, 25, "Zumbrel", font);
  EXPECT_FALSE(pic.SamePixels(blank));

  Canvas canvas(pic);
  canvas.BrushClear = false;
  canvas.BrushColor = Color{9, 9, 9};
  canvas.font.TextColor = Color{9, 9, 9};
  // The canvas draws into `pic` even after it was resized.
  pic.SetSize(60, 30, Color{255, 255, 255});
  canvas.TextOut(2, 3, "Hi");
  EXPECT_EQ(pic.Pixel(2, 3), (Color{9, 9, 9})) << "an opaque brush fills the text's cell";
  // One pixel right of the cell keeps the white, so the brush fill stops at the text's width.
  EXPECT_EQ(pic.Pixel(2 + canvas.TextWidth("Hi"), 3), (Color{255, 255, 255}));

  // A font of size 0 cannot be measured, and TextWidth throws GameError.
  Font bad;
  bad.Size = 0;
  EXPECT_THROW(TextWidth("x", bad), GameError);
}

}  // namespace
}  // namespace platform
