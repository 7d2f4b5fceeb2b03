// TResultBox and ShowMessage: the modal box that shows a result text with one OK button.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QKeyEvent;
class QLabel;
class TBoxFocus;
class QPushButton;
class TScreenCentring;

class TResultBox : public QDialog {
    Q_OBJECT

public:
    // text: lines separated by carriage returns, as the searches write them. owner: the
    // window the box belongs to and blocks while it is open; the window manager keeps the
    // box above it and iconifies the two together.
    explicit TResultBox(const std::string& text, QWidget* owner = nullptr);

    QLabel* TextLabel() const { return textLabel; }
    QPushButton* OkButton() const { return okButton; }

    // Shown centred on the screen, however it is shown.
    void setVisible(bool visible) override;

    // Gives the keyboard focus back to the owner, where it was when the box opened, and
    // hides the box.
    void done(int result) override;

    // Once dismissed, the box deletes itself as soon as the display has unmapped it.
    void DeleteOnceUnmapped() { deleteOnceUnmapped = true; }

    // The box as plain text, as a message box is copied: its title, its text as shown (a
    // line each) and its button, each part between lines of dashes, with "\n" line ends.
    static QString PlainText(const QString& title, const QString& text, const QString& button);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ComeBackUnlessOwnerIsHidden();
    void ComeBack();

    QLabel* textLabel = nullptr;
    QPushButton* okButton = nullptr;
    bool deleteOnceUnmapped = false;
    bool dismissed = false;
    TBoxFocus* focus = nullptr;
    TScreenCentring* centring = nullptr;
};

// Shows the text in a result box titled with the application's title, owned by the main
// window, and returns when the box has been closed, however it was closed.
void ShowMessage(const std::string& text);
