// The input router between a fake window and a small tree: recording
// controls side by side, one of them inside a box, so that removing the box
// shows what happens to the controls under it. Removed controls are freed:
// an event routed to one afterwards shows under ASan.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/horizontal_layout.h"
#include "kit/input_router.h"
#include "kit/timer_ids.h"
#include "kit/utf8.h"
#include "kit/vertical_layout.h"
#include "tests/kit/fake_host.h"
#include "tests/kit/layout_fixture.h"

namespace kit::test {
namespace {

// There is no default case, so a compiler that checks switches over enums can point out an event
// type that has no name here.
std::string EventName(EventType type) {
  switch (type) {
    case EventType::kMouseEnter: return "enter";
    case EventType::kMouseLeave: return "leave";
    case EventType::kMouseMove: return "move";
    case EventType::kButtonDown: return "down";
    case EventType::kButtonUp: return "up";
    case EventType::kDoubleClick: return "dbl";
    case EventType::kContextMenu: return "menu";
    case EventType::kScrollWheel: return "wheel";
    case EventType::kSetCursor: return "cursor";
    case EventType::kKeyDown: return "key";
    case EventType::kChar: return "char";
    case EventType::kSetFocus: return "setfocus";
    case EventType::kKillFocus: return "killfocus";
    case EventType::kTimer: return "timer";
  }
  return "?";
}

// Logs "name:event" for every event it hears, then runs its reaction.
class Recorder : public Control {
 public:
  Recorder(std::vector<std::string>& log, const wchar_t* name) : log_(log) {
    SetName(name);
    // A fixed width makes each recorder fill exactly its 100-unit column, which the points below
    // rely on.
    SetAttribute(L"width", L"100");
  }
  void DoEvent(const Event& event) override {
    // Logged before the reaction runs, so events that the reaction causes come later in the log.
    // Control::DoEvent isn't called: the recorder does nothing on an event but what react does.
    log_.push_back(Utf8FromWide(GetName()) + ":" + EventName(event.type));
    if (event.type == EventType::kTimer) timer_ids.push_back(event.timer_id);
    modifiers = event.modifiers;
    if (react) react(event);
  }

  std::function<void(const Event&)> react;
  std::vector<std::uintptr_t> timer_ids;
  unsigned modifiers = 0;

 private:
  std::vector<std::string>& log_;
};

// a | b | box{c}, each 100 x 100; nothing to the right of x = 300.
constexpr Point kOverA{50, 50};
constexpr Point kOverB{150, 50};
constexpr Point kOverC{250, 50};
constexpr Point kOutside{400, 50};

// A new tree for each case keeps hover, focus, capture and log from leaking between cases. The
// recorders belong to their parents, and a, b, c and box are plain pointers that dangle once their
// control is removed.
struct Tree {
  Tree() {
    // Set before the tree gets its host, so no capture, focus or timer request ends up in the
    // host's own fields.
    host.router = &router;
    auto tree = std::make_unique<HorizontalLayout>();
    a = Add(*tree, L"a");
    b = Add(*tree, L"b");
    auto inner = std::make_unique<VerticalLayout>();
    inner->SetName(L"box");
    inner->SetAttribute(L"width", L"100");
    c = Add(*inner, L"c");
    box = static_cast<Container*>(tree->Add(std::move(inner)));
    root = std::move(tree);
    root->SetHost(&host, nullptr);
    root->SetPos(Rect{0, 0, 300, 100});
    window.root = root.get();
  }

  Recorder* Add(Container& parent, const wchar_t* name) {
    return static_cast<Recorder*>(parent.Add(std::make_unique<Recorder>(log, name)));
  }

  // The log since the last call, space-separated.
  std::string Log() {
    std::string joined;
    for (const std::string& entry : log) joined += (joined.empty() ? "" : " ") + entry;
    log.clear();
    return joined;
  }

  // Holds the mouse from button down to button up, as a button does.
  void Captures(Recorder* control) {
    // Replaces any reaction the control had. The calls go through the host, as a real control's
    // would, and from there to the router.
    control->react = [this, control](const Event& e) {
      if (e.type == EventType::kButtonDown) host.SetCapture(control);
      if (e.type == EventType::kButtonUp) host.ReleaseCapture();
    };
  }

  // The order of these members matters: the router is built from window, and root, declared after
  // log, host, window and router, is destroyed before them, so controls can still reach all four
  // while they go.
  std::vector<std::string> log;
  FakeHost host;
  FakeInputWindow window;
  InputRouter router{window};
  std::unique_ptr<Container> root;
  Recorder* a = nullptr;
  Recorder* b = nullptr;
  Recorder* c = nullptr;
  Container* box = nullptr;
};

// A mouse step: what happened and where.
enum class Do { kMove, kLeave, kDown, kUp, kLost, kWheel };
struct Step {
  Do what;
  Point pt;
};

struct MouseCase {
  const char* name;
  bool a_captures;
  std::vector<Step> steps;
  const char* expected;
};

TEST(InputRouter, MouseGoesToTheHoveredOrHeldControl) {
  // Moves and the button up go to the holder while there is one, and leaving the window is then
  // ignored. The hover catches up only on the next move: after the release over b, a hears leave
  // and b enter when the mouse moves again. Without a holder the button up goes by position, so b
  // gets it without having been entered. Losing the mouse sends leave to the holder once; a second
  // loss finds nobody to tell. The wheel goes by position even during a hold.
  const MouseCase cases[] = {
      {"enter and leave as the mouse crosses", false,
       {{Do::kMove, kOverA}, {Do::kMove, kOverA}, {Do::kMove, kOverB}, {Do::kMove, kOutside}},
       "a:enter a:move a:move a:leave b:enter b:move b:leave"},
      {"leaving the window leaves the control", false,
       {{Do::kMove, kOverA}, {Do::kLeave, kOutside}, {Do::kLeave, kOutside}},
       "a:enter a:move a:leave"},
      {"a click focuses, then goes to the control under the mouse", false,
       {{Do::kMove, kOverA}, {Do::kDown, kOverA}, {Do::kUp, kOverB}},
       "a:enter a:move a:setfocus a:down b:up"},
      {"a held control keeps the moves and the button up", true,
       {{Do::kMove, kOverA}, {Do::kDown, kOverA}, {Do::kMove, kOverB}, {Do::kLeave, kOutside}, {Do::kUp, kOverB},
        {Do::kMove, kOverB}},
       "a:enter a:move a:setfocus a:down a:move a:up a:leave b:enter b:move"},
      {"a held control lets go when another window takes the mouse", true,
       {{Do::kMove, kOverA}, {Do::kDown, kOverA}, {Do::kLost, kOverB}, {Do::kLost, kOverB}, {Do::kUp, kOverB}},
       "a:enter a:move a:setfocus a:down a:leave b:up"},
      {"the wheel goes to the control under the mouse, held or not", true,
       {{Do::kMove, kOverA}, {Do::kDown, kOverA}, {Do::kWheel, kOverC}, {Do::kUp, kOverC}},
       "a:enter a:move a:setfocus a:down c:wheel a:up"},
      {"nothing under the mouse: nobody hears it", false,
       {{Do::kDown, kOutside}, {Do::kUp, kOutside}, {Do::kWheel, kOutside}, {Do::kLeave, kOutside}}, ""},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    if (c.a_captures) t.Captures(t.a);
    for (const Step& step : c.steps) {
      switch (step.what) {
        case Do::kMove: t.router.MouseMove(step.pt); break;
        case Do::kLeave: t.router.MouseLeave(step.pt); break;
        case Do::kDown: t.router.ButtonDown(EventType::kButtonDown, step.pt); break;
        case Do::kUp: t.router.ButtonUp(EventType::kButtonUp, step.pt); break;
        case Do::kLost: t.router.CaptureLost(step.pt); break;
        case Do::kWheel: t.router.Wheel(step.pt, 120); break;
      }
    }
    EXPECT_EQ(t.Log(), c.expected);
    // Holds for each case: either nobody captured, or a button up or a lost capture ended the
    // hold.
    EXPECT_EQ(t.router.Capture(), nullptr);
  }
}

TEST(InputRouter, CaptureTakesAndFreesTheSystemsMouse) {
  Tree t;
  t.Captures(t.a);
  // The button down reaches a, whose reaction calls the host's SetCapture; the host passes it to
  // the router, and the router grabs the window's mouse. The button up over b still goes to a,
  // which undoes all of this the same way.
  t.router.ButtonDown(EventType::kButtonDown, kOverA);
  EXPECT_EQ(t.router.Capture(), t.a);
  EXPECT_TRUE(t.window.grabbed);
  t.router.ButtonUp(EventType::kButtonUp, kOverB);
  EXPECT_EQ(t.router.Capture(), nullptr);
  EXPECT_FALSE(t.window.grabbed);
}

TEST(InputRouter, EveryEventCarriesTheModifiersHeld) {
  Tree t;
  t.window.modifiers = modifier::kShift | modifier::kControl;
  t.router.MouseMove(kOverA);
  EXPECT_EQ(t.a->modifiers, modifier::kShift | modifier::kControl);
  t.router.SetFocus(t.b);
  // Changed between two events to show that the modifiers are asked for anew with each event and
  // not kept from the last one.
  t.window.modifiers = modifier::kAlt;
  EXPECT_TRUE(t.router.Key(EventType::kChar, 'x'));
  EXPECT_EQ(t.b->modifiers, modifier::kAlt);
}

TEST(InputRouter, TheToolTipFollowsTheHover) {
  Tree t;
  t.a->SetToolTip(L"提示");
  t.Captures(t.b);
  t.router.MouseMove(kOverA);
  t.router.MouseMove(kOverB);
  t.router.ButtonDown(EventType::kButtonDown, kOverB);
  t.router.MouseMove(kOverA);  // held: the hover stays on b
  t.router.ButtonUp(EventType::kButtonUp, kOverA);
  t.router.MouseMove(kOverA);
  t.router.MouseLeave(kOutside);
  // The entries are: entering a, entering b, which has no tip, entering a again after the release,
  // and leaving the window. The move over a during the hold adds none, as the hover doesn't
  // change.
  EXPECT_EQ(t.window.tips, (std::vector<std::wstring>{L"提示", L"", L"提示", L""}));
}

TEST(InputRouter, FocusMovesWithKillBeforeSet) {
  Tree t;
  t.router.SetFocus(t.a);
  // Focusing the control that already has the focus does nothing: no events and no entry in
  // focus_moves.
  t.router.SetFocus(t.a);
  t.router.SetFocus(t.b);
  t.router.SetFocus(nullptr);
  EXPECT_EQ(t.Log(), "a:setfocus a:killfocus b:setfocus b:killfocus");
  using Move = std::pair<Control*, Control*>;
  // A move to or from nothing is reported with a null on that side, while focus_taken hears only
  // of real controls.
  EXPECT_EQ(t.window.focus_moves, (std::vector<Move>{{nullptr, t.a}, {t.a, t.b}, {t.b, nullptr}}));
  EXPECT_EQ(t.window.focus_taken, (std::vector<Control*>{t.a, t.b})) << "no control took it last";
  EXPECT_FALSE(t.router.Key(EventType::kKeyDown, 0x41));  // nobody has it
  EXPECT_EQ(t.Log(), "");
}

TEST(InputRouter, FocusMovedOnByTheKillHandlerStaysThere) {
  Tree t;
  t.router.SetFocus(t.a);
  // a hands the focus to c as it loses it: b must not hear it got it.
  t.a->react = [&t](const Event& e) {
    if (e.type == EventType::kKillFocus) t.router.SetFocus(t.c);
  };
  t.Log();
  // The focus is already b when a hears kill-focus, so the nested SetFocus(c) takes it from b.
  // Back in the outer call the router has to look at the focus again before it sends set-focus;
  // otherwise b would be told that it has a focus that c holds.
  t.router.SetFocus(t.b);
  // b was the focus while a lost it, so b loses it to c in turn.
  EXPECT_EQ(t.Log(), "a:killfocus b:killfocus c:setfocus");
  EXPECT_EQ(t.router.Focus(), t.c);
  // The window must hear of c last too, not of b when the outer call ends.
  EXPECT_EQ(t.window.focus_taken.back(), t.c);
  EXPECT_TRUE(t.router.Key(EventType::kKeyDown, 0x41));
  EXPECT_EQ(t.Log(), "c:key");
}

TEST(InputRouter, ControlTimersGetWindowIdsOfTheirOwn) {
  Tree t;
  t.window.modifiers = 0;
  t.router.SetTimer(t.a, 1, 50);
  t.router.SetTimer(t.b, 1, 60);  // the same id of another control
  t.router.SetTimer(t.a, 2, 70);
  ASSERT_EQ(t.window.running.size(), 3u);
  for (const auto& [id, ms] : t.window.running) EXPECT_GE(id, kFirstControlTimer) << ms;

  // The ids are copied first, so firing and killing timers doesn't disturb a walk over the map.
  // The map is sorted by id, so ids[0] and ids[2] are a's timers and ids[1] is b's, given that
  // window ids rise in the order in which timers are set.
  std::vector<std::uintptr_t> ids;
  for (const auto& timer : t.window.running) ids.push_back(timer.first);
  for (std::uintptr_t id : ids) EXPECT_TRUE(t.router.Timer(id));
  EXPECT_EQ(t.Log(), "a:timer b:timer a:timer");
  // The control hears the id it chose itself, not the window's, so a and b can both use 1.
  EXPECT_EQ(t.a->timer_ids, (std::vector<std::uintptr_t>{1, 2}));
  EXPECT_EQ(t.b->timer_ids, (std::vector<std::uintptr_t>{1}));
  // False tells the window that the tick is none of the router's and is left for it to handle.
  EXPECT_FALSE(t.router.Timer(TIMER_PROGRESS));  // the window's own

  // Setting it again replaces it; killing stops only that one.
  t.router.SetTimer(t.a, 1, 80);
  // The replacement runs under a new window id; the old one is stopped and not used again for it.
  EXPECT_EQ(t.window.running.count(ids[0]), 0u);
  t.router.KillTimer(t.a, 2);
  EXPECT_EQ(t.window.running.count(ids[2]), 0u);
  EXPECT_FALSE(t.router.Timer(ids[2]));
  // What is left is b's timer and the replaced one of a.
  EXPECT_EQ(t.window.running.size(), 2u);

  t.router.StopAllTimers();
  EXPECT_TRUE(t.window.running.empty());
  EXPECT_FALSE(t.router.Timer(ids[1]));
}

TEST(InputRouter, ATimerTheSystemRefusedNeverFires) {
  Tree t;
  t.window.timers_work = false;
  t.router.SetTimer(t.a, 1, 50);
  // When StartTimer returns false the router must not keep an entry, or a tick with that id would
  // still reach a. kFirstControlTimer is the lowest id a control's timer can have.
  EXPECT_FALSE(t.router.Timer(kFirstControlTimer));
  EXPECT_EQ(t.Log(), "");
}

TEST(InputRouter, ATimerKilledByItsOwnTickIsGone) {
  Tree t;
  t.router.SetTimer(t.a, 9, 50);
  const std::uintptr_t id = t.window.running.begin()->first;
  t.a->react = [&t](const Event& e) {
    // KillTimer takes the control's own id, here 9, which is also what the event carries; the
    // window id never reaches the control.
    if (e.type == EventType::kTimer) t.router.KillTimer(t.a, e.timer_id);
  };
  // The tick counts as handled although its timer is gone by the time the handler returns. The
  // router therefore can't rely on the timer's entry once it has sent the event.
  EXPECT_TRUE(t.router.Timer(id));
  EXPECT_EQ(t.a->timer_ids, (std::vector<std::uintptr_t>{9}));
  EXPECT_TRUE(t.window.running.empty());
  EXPECT_FALSE(t.router.Timer(id));
}

// What a control held before it (or the box around it) went.
enum class Held { kHover, kFocus, kCapture, kTimer, kKeySetup };
struct RemovalCase {
  const char* name;
  Held held;
  bool remove_box;  // the box around c goes, not c alone
};

TEST(InputRouter, ARemovedControlIsForgotten) {
  const RemovalCase cases[] = {
      {"hovered", Held::kHover, false},        {"hovered, in a removed box", Held::kHover, true},
      {"focused", Held::kFocus, false},        {"focused, in a removed box", Held::kFocus, true},
      {"held", Held::kCapture, false},         {"held, in a removed box", Held::kCapture, true},
      {"with timers", Held::kTimer, false},    {"with timers, in a removed box", Held::kTimer, true},
      {"in the key setup", Held::kKeySetup, false}, {"in the key setup, in a removed box", Held::kKeySetup, true},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.router.SetTimer(t.a, 1, 50);  // another control's timer stays
    switch (c.held) {
      case Held::kHover:
        // Without a tip text the hide would look the same as the entry made on entering, an empty
        // string.
        t.c->SetToolTip(L"c");
        t.router.MouseMove(kOverC);
        break;
      case Held::kFocus:
        t.router.SetFocus(t.c);
        break;
      case Held::kCapture:
        t.Captures(t.c);
        // The button down also focuses c, so this case checks that both the focus and the capture
        // are dropped.
        t.router.ButtonDown(EventType::kButtonDown, kOverC);
        break;
      case Held::kTimer:
        t.router.SetTimer(t.c, 1, 50);
        t.router.SetTimer(t.c, 2, 50);
        break;
      case Held::kKeySetup:
        t.router.SetFocusScope(t.c);
        t.router.SetDefaultButton(t.c);
        t.router.SetCancelButton(t.c);
        break;
    }
    // Taken before the removal, so that the ids of c's timers can still be fired afterwards, like
    // ticks that were already on their way.
    std::vector<std::uintptr_t> windowIds;
    for (const auto& timer : t.window.running) windowIds.push_back(timer.first);
    const std::size_t tips = t.window.tips.size();

    if (c.remove_box) {
      ASSERT_TRUE(static_cast<Container*>(t.root.get())->Remove(t.box));
    } else {
      // Here c is freed but its box stays, while the other branch frees both. From this point the
      // checks ask only the router, the window and the log, never t.c or t.box.
      ASSERT_TRUE(t.box->Remove(t.c));
    }
    // Drops the events of the setup and of the removal itself, so the last check sees only what
    // arrives later.
    t.Log();

    EXPECT_EQ(t.router.Hover(), nullptr);
    EXPECT_EQ(t.router.Focus(), nullptr);
    EXPECT_EQ(t.router.Capture(), nullptr);
    EXPECT_FALSE(t.window.grabbed);
    if (c.held == Held::kHover) EXPECT_EQ(t.window.tips.size(), tips + 1) << "the tip of the hovered control hides";
    const KeyboardSetup keys = t.router.Keyboard(t.root.get(), Rect{0, 0, 300, 100});
    // With the focus scope gone, Keyboard falls back to the root that it is given.
    EXPECT_EQ(keys.scope, t.root.get());
    EXPECT_EQ(keys.default_button, nullptr);
    EXPECT_EQ(keys.cancel_button, nullptr);
    ASSERT_EQ(t.window.running.size(), 1u) << "only a's timer runs on";
    // Only a's id still leads anywhere. The log isn't emptied after this, so its one tick is the
    // single entry expected at the end.
    for (std::uintptr_t id : windowIds) t.router.Timer(id);

    // Nothing reaches the freed control afterwards.
    t.router.MouseMove(kOverC);
    t.router.ButtonUp(EventType::kButtonUp, kOverC);
    t.router.Key(EventType::kKeyDown, 0x41);
    t.router.MouseLeave(kOutside);
    t.router.CaptureLost(kOutside);
    EXPECT_EQ(t.Log(), "a:timer") << "a's timer still fires";
  }
}

TEST(InputRouter, AControlRemovedByTheLeaveHandlerIsNotEntered) {
  Tree t;
  t.a->react = [&t](const Event& e) {
    // The router has already picked b as the next control when it sends leave to a, and this frees
    // b. It must find out before it sends enter or asks b for its tip text.
    if (e.type == EventType::kMouseLeave) static_cast<Container*>(t.root.get())->Remove(t.b);
  };
  t.b->SetToolTip(L"b");
  t.router.MouseMove(kOverA);
  t.router.MouseMove(kOverB);
  EXPECT_EQ(t.Log(), "a:enter a:move a:leave");
  EXPECT_EQ(t.router.Hover(), nullptr);
  // The last entry has to be the hide from leaving a; showing b's tip would mean reading a freed
  // control.
  EXPECT_EQ(t.window.tips.back(), L"");
}

TEST(InputRouter, ANewTreeForgetsHoverCaptureFocusAndKeys) {
  Tree t;
  t.Captures(t.a);
  t.router.MouseMove(kOverA);
  t.router.ButtonDown(EventType::kButtonDown, kOverA);
  t.router.SetDefaultButton(t.b);
  t.router.SetTimer(t.b, 3, 50);
  t.router.Reset();
  EXPECT_EQ(t.router.Hover(), nullptr);
  EXPECT_EQ(t.router.Capture(), nullptr);
  EXPECT_EQ(t.router.Focus(), nullptr);
  // Keyboard gets a as the root, so with the setup cleared its scope is a itself and no default
  // button is left.
  EXPECT_EQ(t.router.Keyboard(t.a, Rect{}).default_button, nullptr);
  EXPECT_EQ(t.router.Keyboard(t.a, Rect{}).scope, t.a);
  // Reset leaves b's timer running, unlike StopAllTimers, which ends them all.
  EXPECT_EQ(t.window.running.size(), 1u) << "timers stay with their controls";
}

// Real buttons: a click is a button up over the button that went down.
const char kButtons[] = R"(<Window size="300,50">
  <HorizontalLayout>
    <Button name="ok" width="100"/>
    <Button name="cancel" width="100"/>
    <Button name="off" width="100" enabled="false"/>
  </HorizontalLayout>
</Window>)";

constexpr Point kOk{50, 25};
constexpr Point kCancel{150, 25};
constexpr Point kOff{250, 25};

struct ClickCase {
  const char* name;
  std::vector<Step> steps;
  const char* clicks;
  const wchar_t* focus;  // null: none
};

TEST(InputRouterButtons, ClickOnlyWhenUpOverTheSameButton) {
  // The button down moves the focus, and the click comes only with the button up, so a failed
  // click still leaves ok focused. A move alone focuses nothing, and a disabled button gets
  // neither focus nor click. Leaving and coming back during the hold still clicks, since only the
  // place of the release counts.
  const ClickCase cases[] = {
      {"down and up on ok", {{Do::kDown, kOk}, {Do::kUp, kOk}}, "click:ok", L"ok"},
      {"up over another button", {{Do::kDown, kOk}, {Do::kUp, kCancel}}, "", L"ok"},
      {"out and back in before up", {{Do::kDown, kOk}, {Do::kMove, kCancel}, {Do::kMove, kOk}, {Do::kUp, kOk}},
       "click:ok", L"ok"},
      {"up outside the window", {{Do::kDown, kOk}, {Do::kUp, {400, 25}}}, "", L"ok"},
      {"another window took the mouse", {{Do::kDown, kOk}, {Do::kLost, kOk}, {Do::kUp, kOk}}, "", L"ok"},
      {"up without down", {{Do::kMove, kOk}, {Do::kUp, kOk}}, "", nullptr},
      {"a disabled button", {{Do::kDown, kOff}, {Do::kUp, kOff}}, "", nullptr},
      {"two clicks", {{Do::kDown, kOk}, {Do::kUp, kOk}, {Do::kDown, kCancel}, {Do::kUp, kCancel}},
       "click:ok click:cancel", L"cancel"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto ui = BuildAndLayout(kButtons, Rect{0, 0, 300, 50});
    ASSERT_TRUE(ui);
    FakeInputWindow window;
    window.root = ui->built.root.get();
    InputRouter router(window);
    // The buttons know only their host, so this is what leads their capture and focus requests to
    // the router under test.
    ui->host.router = &router;
    for (const Step& step : c.steps) {
      switch (step.what) {
        case Do::kMove: router.MouseMove(step.pt); break;
        case Do::kDown: router.ButtonDown(EventType::kButtonDown, step.pt); break;
        case Do::kUp: router.ButtonUp(EventType::kButtonUp, step.pt); break;
        case Do::kLost:
          // The fake window can't notice the loss by itself, and the check at the end expects the
          // mouse to be free.
          window.grabbed = false;  // the system gave the mouse to the other window
          router.CaptureLost(step.pt);
          break;
        // Leaving the window and the wheel have no step here; a case that used one would fail and
        // end the test at once.
        default: FAIL();
      }
    }
    std::string clicks;
    for (const std::string& seen : ui->host.Seen()) {
      // A match at position 0 is a prefix test, so other notifications of the buttons don't
      // disturb the comparison.
      if (seen.rfind("click:", 0) == 0) clicks += (clicks.empty() ? "" : " ") + seen;
    }
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(router.Focus(), c.focus != nullptr ? ui->Find(c.focus) : nullptr);
    EXPECT_EQ(router.Capture(), nullptr);
    EXPECT_FALSE(window.grabbed);
  }
}

}  // namespace
}  // namespace kit::test
