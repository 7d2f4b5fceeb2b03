#include "application.h"

#include "form.h"
#include "format_settings.h"
#include "platform_choice.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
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

struct TStartupMessages {
    std::string ProgramName;
    std::mutex Lock; // Qt's event-reader thread starts while the display opens
    std::vector<THeldMessage> Held;
};

TStartupMessages* Startup = nullptr;

// While the display is being opened, Qt's messages are held back: if it fails, Qt ends
// with a multi-line fatal message and an abort; the user gets one clear line instead.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard<std::mutex> lock(Startup->Lock);
    if (type != QtFatalMsg) {
        Startup->Held.push_back(
            {type, context.file, context.line, context.function, context.category, text});
        return;
    }
    QString reason = text.section('\n', 0, 0);
    for (const THeldMessage& held : Startup->Held) {
        if (held.Text.contains(QLatin1String("display"), Qt::CaseInsensitive)) {
            reason = held.Text;
            break;
        }
    }
    std::fprintf(stderr, "%s: cannot open a display: %s\n", Startup->ProgramName.c_str(),
                 reason.trimmed().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
{
    TStartupMessages startup;
    startup.ProgramName =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : std::string("halvenor");
    Startup = &startup;
    ChooseDefaultPlatform(argc, argv);
    const QtMessageHandler previous = qInstallMessageHandler(HoldStartupMessage);
    application = std::make_unique<QApplication>(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.halvenor"));
    qInstallMessageHandler(previous);
    Startup = nullptr;
    for (const THeldMessage& held : startup.Held) {
        const QMessageLogContext context(held.File, held.Line, held.Function, held.Category);
        qt_message_output(held.Type, context, held.Text);
    }
}

TApplication::~TApplication()
{
    // Forms are widgets and must go before the QApplication they live in.
    forms.clear();
}

void TApplication::Initialize()
{
    LoadFormatSettingsFromUserLocale();
}

void TApplication::Adopt(std::unique_ptr<TForm> form)
{
    forms.push_back(std::move(form));
}

int TApplication::Run()
{
    if (!forms.empty()) {
        forms.front()->Show();
    }
    return QApplication::exec();
}

QString TApplication::Title()
{
    return TitleFromExecutablePath(QApplication::applicationFilePath());
}

QString TApplication::TitleFromExecutablePath(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (name.isEmpty()) {
        return name;
    }
    // The first character may be a surrogate pair; it keeps its case whole.
    const qsizetype firstLength = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}
