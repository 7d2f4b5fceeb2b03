#include "application.h"
#include "box_watcher.h"
#include "result_box.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

TEST(ResultBox, IsAFixedDialogWithoutIconOrSizeButtons)
{
    TResultBox box("Solution is   83,161,\rCalculation time:         5 microseconds");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_TRUE(box.windowIcon().isNull());
    EXPECT_EQ(box.windowTitle(), TApplication::Title());
    EXPECT_EQ(box.TextLabel()->text(),
              "Solution is   83,161,\nCalculation time:         5 microseconds");
    EXPECT_TRUE(box.TextLabel()->wordWrap());
    EXPECT_EQ(box.TextLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.OkButton()->text(), "OK");
    EXPECT_TRUE(box.OkButton()->isDefault());
    const int buttonCentre = box.OkButton()->geometry().center().x();
    EXPECT_NEAR(buttonCentre, box.width() / 2, 1);
    EXPECT_GT(box.OkButton()->y(), box.TextLabel()->geometry().bottom());
}

TEST(ResultBox, IsNamedForScreenReadersByItsTitle)
{
    TResultBox box("No solutions less than  100,000");
    box.show();
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), TApplication::Title());
    EXPECT_EQ(TApplication::Title(), "halvenor_ui_tests");
}

TEST(ResultBox, ReadsToAScreenReaderAsAnAlertWithItsTextOnce)
{
    TResultBox box("Solution is   83,161,\rCalculation time:         5 microseconds");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), TApplication::Title());
    EXPECT_EQ(accessible->text(QAccessible::Description), "");
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(box.TextLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name),
              "Solution is   83,161,\nCalculation time:         5 microseconds");
    // The text labels OK, so that asking where the focus is reads it again.
    const auto labels =
        QAccessible::queryAccessibleInterface(box.OkButton())->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first, label);
}

TEST(ResultBox, ReadsAsPlainTextAsAMessageBoxIsCopied)
{
    EXPECT_EQ(TResultBox::PlainText("halvenor",
                                    "LCM of [2..12] is   27,720,\nSolution is   83,161 ( 3 X   "
                                    "27,720 + 1),\nCalculation time:         5 microseconds",
                                    "OK"),
              "---------------------------\n"
              "halvenor\n"
              "---------------------------\n"
              "LCM of [2..12] is   27,720,\n"
              "Solution is   83,161 ( 3 X   27,720 + 1),\n"
              "Calculation time:         5 microseconds\n"
              "---------------------------\n"
              "OK\n"
              "---------------------------\n");
}

// Ctrl+C on OK copies the whole box, or the part of its text the user has selected with
// the mouse, which leaves the keyboard on OK; neither closes the box.
TEST(ResultBox, CopiesItselfOrTheTextSelectedWithTheMouse)
{
    TResultBox box("Solution is   83,161,\rCalculation time:         5 microseconds");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(box.OkButton(), Qt::Key_C, Qt::ControlModifier);
    // Each line the searches end with a carriage return is a line of its own.
    EXPECT_EQ(clipboard->text(), "---------------------------\n" + TApplication::Title() +
                                     "\n---------------------------\n"
                                     "Solution is   83,161,\n"
                                     "Calculation time:         5 microseconds\n"
                                     "---------------------------\n"
                                     "OK\n"
                                     "---------------------------\n");

    QLabel* label = box.TextLabel();
    const QFontMetrics metrics = label->fontMetrics();
    const int middle = metrics.height() / 2;
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, middle));
    QTest::mouseMove(label,
                     QPoint(metrics.horizontalAdvance(QStringLiteral("Solution is")), middle));
    QTest::mouseRelease(label, Qt::LeftButton, {},
                        QPoint(metrics.horizontalAdvance(QStringLiteral("Solution is")), middle));
    EXPECT_EQ(label->selectedText(), "Solution is");
    EXPECT_EQ(QApplication::focusWidget(), box.OkButton());
    QTest::keyClick(box.OkButton(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Solution is");
    EXPECT_TRUE(box.isVisible());
}

// The window a box belongs to: the control that opens it, and one after it.
struct TOwner {
    QWidget Window;
    QPushButton* Opener = new QPushButton(QStringLiteral("Open"), &Window);
    QPushButton* Next = new QPushButton(QStringLiteral("Next"), &Window);

    TOwner()
    {
        Next->move(0, 40);
        Window.show();
    }
};

// Opened from an owner the window manager has yet to activate, as a click on a window
// that is not active does under load: the focus is the owner's own, not the program's.
TEST(ResultBox, KeysThatStillReachItOnceClosedGoToTheControlThatHadTheFocus)
{
    for (const bool ownerActive : {true, false}) {
        SCOPED_TRACE(ownerActive ? "owner active" : "owner not yet active");
        TOwner owner;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.Window));
        QWidget elsewhere;
        if (!ownerActive) {
            elsewhere.show();
            elsewhere.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        }
        owner.Opener->setFocus();
        TResultBox box("No solutions less than  100,000", &owner.Window);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::keyClick(&box, Qt::Key_Return);
        ASSERT_FALSE(box.isVisible());
        QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(owner.Window.focusWidget(), owner.Next);
    }
}

// Enter pressed on the box, at the display's time given.
void PressEnter(TResultBox& box, quint32 time)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    enter.setTimestamp(time);
    QCoreApplication::sendEvent(box.windowHandle(), &enter);
}

// A click on the owner's Next, at the display's time given.
void ClickNext(TOwner& owner, quint32 time)
{
    const QPointF at = owner.Next->geometry().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, at, owner.Window.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(owner.Window.windowHandle(), &event);
    }
}

// A loaded window manager may let the clicks made on the owner under the box through only
// once the box has closed; those are dropped, and the owner's own clicks go on.
TEST(ResultBox, ClicksMadeUnderItReachTheOwnerOnlyIfMadeAfterItClosed)
{
    struct TTimes {
        quint32 ClosedAt, Under, After;
    };
    // The display's clock wraps around.
    for (const TTimes& times : {TTimes{1000, 900, 1100}, TTimes{5, 0xfffffff0u, 10}}) {
        SCOPED_TRACE(times.ClosedAt);
        TOwner owner;
        int clicks = 0;
        QObject::connect(owner.Next, &QPushButton::clicked, [&clicks] { ++clicks; });
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.Window));
        owner.Opener->setFocus();
        TResultBox box("No solutions less than  100,000", &owner.Window);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        PressEnter(box, times.ClosedAt);
        ASSERT_FALSE(box.isVisible());
        ClickNext(owner, times.Under);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(owner.Window.focusWidget(), owner.Opener);
        ClickNext(owner, times.After);
        EXPECT_EQ(clicks, 1);
    }
}

// Boxes closed from the keyboard, with no click after them, leave nothing more behind in
// their owner than the first one did; the owner's clicks still count once made after the
// last box.
TEST(ResultBox, BoxesClosedFromTheKeyboardLeaveTheOwnerAsTheFirstOneDid)
{
    TOwner owner;
    int clicks = 0;
    QObject::connect(owner.Next, &QPushButton::clicked, [&clicks] { ++clicks; });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.Window));
    std::optional<qsizetype> afterTheFirst;
    for (const quint32 closedAt : {1000u, 2000u, 3000u}) {
        owner.Opener->setFocus();
        TResultBox box("No solutions less than  100,000", &owner.Window);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        PressEnter(box, closedAt);
        ASSERT_FALSE(box.isVisible());
        const qsizetype left = owner.Window.windowHandle()->children().size();
        if (!afterTheFirst.has_value()) {
            afterTheFirst = left;
        }
        EXPECT_EQ(left, *afterTheFirst);
    }
    ClickNext(owner, 2500);
    EXPECT_EQ(clicks, 0);
    ClickNext(owner, 3100);
    EXPECT_EQ(clicks, 1);
}

// The box of a message stays, hidden, for the keys still sent to it, and goes once the
// display has unmapped it.
TEST(ResultBox, AMessagesBoxGoesOnceUnmapped)
{
    const auto boxes = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(), [](const QWidget* window) {
            return qobject_cast<const TResultBox*>(window) != nullptr;
        });
    };
    TBoxWatcher watcher([](TResultBox& box) { QTest::keyClick(&box, Qt::Key_Return); });
    ShowMessage("No solutions less than  100,000");
    EXPECT_EQ(watcher.BoxesSeen(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes() == 0; }));
}

TEST(ResultBox, IsCentredOnTheScreen)
{
    TResultBox box("No solutions less than  100,000");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(box.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(box.frameGeometry().center().y(), screen.center().y(), 1);
}

TEST(ResultBox, WrapsLongTextAtWordsWithinHalfTheScreen)
{
    std::string longText;
    for (int i = 0; i < 200; ++i) {
        longText += "word ";
    }
    TResultBox box(longText);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
    EXPECT_LE(box.TextLabel()->width(), halfScreen);
    EXPECT_GT(box.TextLabel()->height(), 3 * box.TextLabel()->fontMetrics().height());
}

TEST(ResultBox, ShortTextKeepsItsOwnWidth)
{
    TResultBox box("No solutions less than  100,000");
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.TextLabel()->height(), box.TextLabel()->fontMetrics().height());
}

} // namespace
