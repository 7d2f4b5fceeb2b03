#include "box_watcher.h"
#include "button.h"
#include "key_repeat_filter.h"
#include "main_form.h"
#include "result_box.h"
#include "table_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// How the platform reports a held key's repeats: Qt marks them when it sees a release
// and a press queued together; X, when Qt does not look in time, sends the same pair
// with one timestamp and no mark.
enum class TRepeatReport { Marked, SharedTimestamp };

struct TRepeatCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TRepeatReport Report;
};

// Sends a key's presses, repeats and release as the platform would, 30 ms apart.
class TKeySender {
public:
    TKeySender(Qt::Key key, Qt::KeyboardModifiers modifiers, TRepeatReport report)
        : key(key)
        , modifiers(modifiers)
        , report(report)
    {
    }

    void FreshPress(QWidget* target)
    {
        timestamp += 500;
        Send(target, QEvent::KeyPress, false);
    }

    void Repeat(QWidget* target)
    {
        RepeatedRelease(target);
        RepeatedPress(target);
    }

    // The halves of a repeat, for when the release moves the focus.
    void RepeatedRelease(QWidget* target)
    {
        timestamp += 30;
        Send(target, QEvent::KeyRelease, report == TRepeatReport::Marked);
    }

    void RepeatedPress(QWidget* target)
    {
        Send(target, QEvent::KeyPress, report == TRepeatReport::Marked);
    }

    void Release(QWidget* target)
    {
        timestamp += 30;
        Send(target, QEvent::KeyRelease, false);
    }

private:
    void Send(QWidget* target, QEvent::Type type, bool repeat)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    }

    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TRepeatReport report;
    unsigned long timestamp = 1000;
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

INSTANTIATE_TEST_SUITE_P(
    Table, HeldKey,
    testing::Values(
        TRepeatCase{"EnterMarked", Qt::Key_Return, Qt::NoModifier, TRepeatReport::Marked},
        TRepeatCase{"EnterSharedTimestamp", Qt::Key_Return, Qt::NoModifier,
                    TRepeatReport::SharedTimestamp},
        TRepeatCase{"KeypadEnterMarked", Qt::Key_Enter, Qt::KeypadModifier, TRepeatReport::Marked},
        TRepeatCase{"KeypadEnterSharedTimestamp", Qt::Key_Enter, Qt::KeypadModifier,
                    TRepeatReport::SharedTimestamp}),
    TRowName());

// Read late, once the key has come up, a repeat's release fires the button as a real one
// would; the press that makes it a repeat's then reaches the box it opened.
TEST(HeldSpace, ARepeatReadAfterTheKeyCameUpOpensOneBoxThatStays)
{
    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TButton* button = form.SearchBtn1;
    button->setFocus();
    TKeySender keys(Qt::Key_Space, Qt::NoModifier, TRepeatReport::SharedTimestamp);
    bool openAfterRepeats = false;
    TBoxWatcher watcher([&](TResultBox& box) {
        keys.RepeatedPress(box.OkButton());
        for (int i = 0; i < 5; ++i) {
            keys.Repeat(box.OkButton());
        }
        keys.Release(box.OkButton());
        openAfterRepeats = box.isVisible();
        box.reject();
    });
    keys.FreshPress(button);
    keys.RepeatedRelease(button);
    EXPECT_EQ(watcher.BoxesSeen(), 1);
    EXPECT_TRUE(openAfterRepeats) << "the repeats closed the box";
}

struct TButtonKeyCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TRepeatReport Report;
    // Enter fires a button as it goes down, Space as it comes up.
    bool FiresOnPress;
};

// A focused button held down by a key: the filter, told by the keyboard whether the key
// is still down, lets the button fire once, at the press or at the release that ends it.
class HeldKeyOnAButton : public testing::TestWithParam<TButtonKeyCase> {};

TEST_P(HeldKeyOnAButton, FiresOnceAtThePressOrTheLastRelease)
{
    TButton button(nullptr);
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.setFocus();
    bool down = false;
    TKeyRepeatFilter filter(&button, [&down](const QKeyEvent&) { return down; });
    filter.Watch(&button);
    const TButtonKeyCase& row = GetParam();
    TKeySender keys(row.Key, row.Modifiers, row.Report);

    down = true;
    keys.FreshPress(&button);
    const int expectedWhileHeld = row.FiresOnPress ? 1 : 0;
    EXPECT_EQ(clicks, expectedWhileHeld) << "at the press";
    for (int i = 0; i < 20; ++i) {
        keys.Repeat(&button);
    }
    EXPECT_EQ(clicks, expectedWhileHeld) << "while the key was held";
    down = false;
    keys.Release(&button);
    EXPECT_EQ(clicks, 1) << "once the key was up";
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeldKeyOnAButton,
    testing::Values(
        TButtonKeyCase{"SpaceMarked", Qt::Key_Space, Qt::NoModifier, TRepeatReport::Marked, false},
        TButtonKeyCase{"SpaceSharedTimestamp", Qt::Key_Space, Qt::NoModifier,
                       TRepeatReport::SharedTimestamp, false},
        TButtonKeyCase{"EnterMarked", Qt::Key_Return, Qt::NoModifier, TRepeatReport::Marked, true},
        TButtonKeyCase{"EnterSharedTimestamp", Qt::Key_Return, Qt::NoModifier,
                       TRepeatReport::SharedTimestamp, true},
        TButtonKeyCase{"KeypadEnterMarked", Qt::Key_Enter, Qt::KeypadModifier,
                       TRepeatReport::Marked, true},
        TButtonKeyCase{"KeypadEnterSharedTimestamp", Qt::Key_Enter, Qt::KeypadModifier,
                       TRepeatReport::SharedTimestamp, true}),
    TRowName());

} // namespace
