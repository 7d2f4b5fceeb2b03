#include "startup_messages.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringList>

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct THeldMessage {
    QtMsgType Type;
    // Qt passes these as pointers to static strings, so they outlive the message.
    const char* File;
    int Line;
    const char* Function;
    const char* Category;
    QString Text;
};

// Qt's message handler is a plain function, so what it holds lives here. Qt's event
// thread may log while the display opens, hence the lock.
struct THeld {
    std::mutex Lock;
    bool Holding = false;
    std::string Failure;
    std::vector<THeldMessage> Messages;
    QtMessageHandler Previous = nullptr;
} Held;

// Every warning Qt gave, in order, then the fatal message's first line: no one message
// can be picked as the reason (a platform may warn about something else first), and
// joined on one line they still read as one account.
[[noreturn]] void WriteFailureAndExit(const QString& fatal)
{
    QStringList reasons;
    for (const THeldMessage& message : Held.Messages) {
        if (message.Type == QtWarningMsg || message.Type == QtCriticalMsg) {
            reasons.append(message.Text.simplified());
        }
    }
    if (!fatal.isEmpty()) {
        reasons.append(fatal.section(QLatin1Char('\n'), 0, 0).simplified());
    }
    reasons.removeAll(QString());
    const QString reason =
        reasons.isEmpty() ? QStringLiteral("no reason given") : reasons.join("; ");
    std::fprintf(stderr, "%s: %s\n", Held.Failure.c_str(), reason.toLocal8Bit().constData());
    std::fflush(stderr);
    // Qt aborts as soon as a fatal message's handler returns, and the half-built
    // application cannot be torn down: end here, without running destructors.
    std::_Exit(1);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock lock(Held.Lock);
    if (type == QtFatalMsg) {
        WriteFailureAndExit(text);
    }
    if (!Held.Holding) {
        // Came in from another thread while holding ended: goes out as usual.
        lock.unlock();
        qt_message_output(type, context, text);
        return;
    }
    Held.Messages.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

} // namespace

TStartupMessages::TStartupMessages(std::string failure)
{
    const std::lock_guard lock(Held.Lock);
    assert(!Held.Holding);
    Held.Holding = true;
    Held.Failure = std::move(failure);
    Held.Previous = qInstallMessageHandler(Hold);
}

TStartupMessages::~TStartupMessages()
{
    std::vector<THeldMessage> messages;
    {
        const std::lock_guard lock(Held.Lock);
        qInstallMessageHandler(Held.Previous);
        Held.Holding = false;
        messages = std::exchange(Held.Messages, {});
    }
    for (const THeldMessage& message : messages) {
        const QMessageLogContext context(message.File, message.Line, message.Function,
                                         message.Category);
        qt_message_output(message.Type, context, message.Text);
    }
}

void TStartupMessages::Fail(const std::string& reason)
{
    const std::lock_guard lock(Held.Lock);
    WriteFailureAndExit(QString::fromStdString(reason));
}
