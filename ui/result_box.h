// TResultBox and ShowMessage: the modal box that shows a result text with one OK button.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TResultBox : public QDialog {
    Q_OBJECT

public:
    // text: lines separated by carriage returns, as the searches write them.
    explicit TResultBox(const std::string& text);

    QLabel* TextLabel() const { return textLabel; }
    QPushButton* OkButton() const { return okButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* textLabel = nullptr;
    QPushButton* okButton = nullptr;
};

// Shows the text in a result box titled with the application's title and returns when
// the box has been closed, however it was closed.
void ShowMessage(const std::string& text);
