// TApplication: the application object that opens the display, creates the forms and
// runs the event loop until the main form closes.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

class TForm;

class TApplication {
public:
    // Opens the display; where the platform cannot start, says so in one line on
    // standard error and ends the process with status 1.
    TApplication(int& argc, char** argv);
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Adopts the user's locale for number formatting.
    void Initialize();

    // Creates a form of the given class; the first one created is the main form.
    template <typename TFormClass>
    void CreateForm(TFormClass*& reference)
    {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        Adopt(std::move(form));
    }

    // Shows the main form and processes events until it is closed; returns the exit status.
    int Run();

    // The executable's file name without directory, cut before its first "." and with
    // every character after the first in lower case.
    static QString Title();
    static QString TitleFromExecutablePath(const QString& path);
    // The same for a path in bytes, as the system gives it, in UTF-8 where it is valid.
    static QString TitleFromExecutableFileName(std::string_view path);

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> application;
    std::vector<std::unique_ptr<TForm>> forms;
};
