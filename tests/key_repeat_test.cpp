#include "box_watcher.h"
#include "button.h"
#include "key_repeat_filter.h"
#include "key_repeats.h"
#include "main_form.h"
#include "result_box.h"
#include "table_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <ostream>

namespace {

// How the platform reports a held key's repeats: Qt marks those it makes itself or finds
// as such; X, asked for detectable auto-repeat, sends them as presses alone, unmarked.
enum class TRepeatReport { Marked, PressesAlone };

struct TRepeatCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TRepeatReport Report;
};

// Sends a key's presses, repeats and release as the platform would. Presses alone come by
// way of the filter that sees the display's events before Qt does.
class TKeySender {
public:
    TKeySender(Qt::Key key, Qt::KeyboardModifiers modifiers, TRepeatReport report)
        : key(key)
        , modifiers(modifiers)
        , report(report)
    {
    }

    void FreshPress(QWidget* target) { Send(target, QEvent::KeyPress, false); }

    void Repeat(QWidget* target)
    {
        if (report == TRepeatReport::Marked) {
            Send(target, QEvent::KeyRelease, true);
        }
        Send(target, QEvent::KeyPress, report == TRepeatReport::Marked);
    }

    void Release(QWidget* target) { Send(target, QEvent::KeyRelease, false); }

private:
    void Send(QWidget* target, QEvent::Type type, bool repeat)
    {
        if (report == TRepeatReport::PressesAlone && SwallowedOnItsWay(type)) {
            return;
        }
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(target, &event);
    }

    bool SwallowedOnItsWay(QEvent::Type type)
    {
        xcb_key_press_event_t event{};
        event.response_type = type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        event.detail = AnyKeycode;
        return display.nativeEventFilter("xcb_generic_event_t", &event, nullptr);
    }

    static constexpr xcb_keycode_t AnyKeycode = 36;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TRepeatReport report;
    TKeyRepeats display{&TKeyRepeatFilter::SwallowsRepeatsAt};
};

class HeldKey : public testing::TestWithParam<TRepeatCase> {
protected:
    void FreshPress(QWidget* target) { keys.FreshPress(target); }
    void Repeat(QWidget* target) { keys.Repeat(target); }
    void Release(QWidget* target) { keys.Release(target); }

    TKeySender keys{GetParam().Key, GetParam().Modifiers, GetParam().Report};
};

TEST_P(HeldKey, OpensOneBoxThatOnlyAFreshPressCloses)
{
    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TButton* button = form.SearchBtn1;
    button->setFocus();
    bool openAfterRepeats = false;
    bool openAfterFreshPress = true;
    TBoxWatcher watcher([&](TResultBox& box) {
        // The key is still held: its repeats now reach the box's OK button.
        for (int i = 0; i < 20; ++i) {
            Repeat(box.OkButton());
        }
        Release(box.OkButton());
        openAfterRepeats = box.isVisible();
        FreshPress(box.OkButton());
        openAfterFreshPress = box.isVisible();
    });
    FreshPress(button);
    EXPECT_EQ(watcher.BoxesSeen(), 1);
    EXPECT_TRUE(openAfterRepeats) << "a repeat closed the box";
    EXPECT_FALSE(openAfterFreshPress) << "a fresh press left the box open";

    // The closing key held on: its repeats reach the button again and open nothing.
    int reopened = 0;
    for (int i = 0; i < 20; ++i) {
        const TBoxWatcher closer([](TResultBox& box) { box.reject(); });
        Repeat(button);
        reopened += closer.BoxesSeen();
    }
    Release(button);
    EXPECT_EQ(reopened, 0) << "repeats on the button opened boxes";
}

INSTANTIATE_TEST_SUITE_P(Table, HeldKey,
                         testing::Values(TRepeatCase{"EnterMarked", Qt::Key_Return, Qt::NoModifier,
                                                     TRepeatReport::Marked},
                                         TRepeatCase{"EnterPressesAlone", Qt::Key_Return,
                                                     Qt::NoModifier, TRepeatReport::PressesAlone},
                                         TRepeatCase{"KeypadEnterMarked", Qt::Key_Enter,
                                                     Qt::KeypadModifier, TRepeatReport::Marked},
                                         TRepeatCase{"KeypadEnterPressesAlone", Qt::Key_Enter,
                                                     Qt::KeypadModifier,
                                                     TRepeatReport::PressesAlone}),
                         TRowName());

struct TButtonKeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TRepeatReport Report;
    // Enter fires a button as it goes down, Space as it comes up.
    bool FiresOnPress;
};

// A focused button held down by a key fires once, at the press or at the release that
// ends it.
class HeldKeyOnAButton : public testing::TestWithParam<TButtonKeyCase> {};

TEST_P(HeldKeyOnAButton, FiresOnceAtThePressOrTheLastRelease)
{
    TButton button(nullptr);
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.setFocus();
    TKeyRepeatFilter filter(&button);
    filter.Watch(&button);
    const TButtonKeyCase& row = GetParam();
    TKeySender keys(row.Key, row.Modifiers, row.Report);

    keys.FreshPress(&button);
    const int expectedWhileHeld = row.FiresOnPress ? 1 : 0;
    EXPECT_EQ(clicks, expectedWhileHeld) << "at the press";
    for (int i = 0; i < 20; ++i) {
        keys.Repeat(&button);
    }
    EXPECT_EQ(clicks, expectedWhileHeld) << "while the key was held";
    keys.Release(&button);
    EXPECT_EQ(clicks, 1) << "once the key was up";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldKeyOnAButton,
    testing::Values(
        TButtonKeyCase{"SpaceMarked", Qt::Key_Space, Qt::NoModifier, TRepeatReport::Marked, false},
        TButtonKeyCase{"SpacePressesAlone", Qt::Key_Space, Qt::NoModifier,
                       TRepeatReport::PressesAlone, false},
        TButtonKeyCase{"EnterMarked", Qt::Key_Return, Qt::NoModifier, TRepeatReport::Marked, true},
        TButtonKeyCase{"EnterPressesAlone", Qt::Key_Return, Qt::NoModifier,
                       TRepeatReport::PressesAlone, true},
        TButtonKeyCase{"KeypadEnterMarked", Qt::Key_Enter, Qt::KeypadModifier,
                       TRepeatReport::Marked, true},
        TButtonKeyCase{"KeypadEnterPressesAlone", Qt::Key_Enter, Qt::KeypadModifier,
                       TRepeatReport::PressesAlone, true}),
    TRowName());

} // namespace
