#include "box_watcher.h"
#include "button.h"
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

class HeldKey : public testing::TestWithParam<TRepeatCase> {
protected:
    void Send(QWidget* target, QEvent::Type type, bool repeat)
    {
        const TRepeatCase& c = GetParam();
        QKeyEvent event(type, c.Key, c.Modifiers, QString(), repeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    }

    void FreshPress(QWidget* target)
    {
        timestamp += 500;
        Send(target, QEvent::KeyPress, false);
    }

    // One repeat of the held key, 30 ms after the last.
    void Repeat(QWidget* target)
    {
        timestamp += 30;
        const bool marked = GetParam().Report == TRepeatReport::Marked;
        Send(target, QEvent::KeyRelease, marked);
        Send(target, QEvent::KeyPress, marked);
    }

    void Release(QWidget* target)
    {
        timestamp += 30;
        Send(target, QEvent::KeyRelease, false);
    }

    unsigned long timestamp = 1000;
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

} // namespace
