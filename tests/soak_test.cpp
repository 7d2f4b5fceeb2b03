#include "box_watcher.h"
#include "button.h"
#include "main_form.h"
#include "result_box.h"
#include "result_text.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

long ResidentKibibytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryIsMeaningful = false; // the sanitizer keeps freed memory in quarantine
#else
constexpr bool MemoryIsMeaningful = true;
#endif

// Clicks the button, waits for its box and closes it; returns the text it showed.
std::string ClickAndDismiss(TButton* button, bool byEscape)
{
    std::string shown;
    TBoxWatcher watcher([&](TResultBox& box) {
        shown = box.TextLabel()->text().toStdString();
        QTest::keyClick(&box, byEscape ? Qt::Key_Escape : Qt::Key_Return);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return shown;
}

TEST(Soak, ThousandAlternatingClicksKeepTextsAndMemory)
{
    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::string expected[] = {
        "Solution is   83,161,\nCalculation time:  <time> microseconds",
        "LCM of [2..12] is   27,720,\nSolution is   83,161 ( 3 X   27,720 + 1),\n"
        "Calculation time:  <time> microseconds"};
    TButton* buttons[] = {form.SearchBtn1, form.SearchBtn2};

    const auto clickRound = [&](int count) {
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const int which = i % 2;
            const std::string shown = ClickAndDismiss(buttons[which], i % 4 >= 2);
            if (WithTimeFieldChecked(shown) != expected[which]) {
                ++wrong;
                ADD_FAILURE() << "click " << i << " showed " << shown;
            }
        }
        return wrong;
    };
    ASSERT_EQ(clickRound(100), 0) << "warm-up";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long before = ResidentKibibytes();
    EXPECT_EQ(clickRound(1000), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long after = ResidentKibibytes();
    RecordProperty("ResidentBeforeKiB", std::to_string(before));
    RecordProperty("ResidentAfterKiB", std::to_string(after));
    std::printf("resident memory after warm-up %ld KiB, after 1000 clicks %ld KiB\n", before,
                after);
    if (MemoryIsMeaningful) {
        EXPECT_LE(after - before, 1024);
    }
}

} // namespace
