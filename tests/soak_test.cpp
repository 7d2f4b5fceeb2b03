#include "box_watcher.h"
#include "button.h"
#include "main_form.h"
#include "result_text.h"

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

TEST(Soak, ThousandAlternatingClicksKeepTextsAndMemory)
{
    TForm1 form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::string expected[] = {Search1Shown, Search2Shown};
    TButton* buttons[] = {form.SearchBtn1, form.SearchBtn2};

    const auto clickRound = [&](int count) {
        int wrong = 0;
        for (int i = 0; i < count; ++i) {
            const int which = i % 2;
            const std::string shown =
                TextOfBoxOpenedBy(buttons[which], i % 4 >= 2 ? Qt::Key_Escape : Qt::Key_Return);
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
