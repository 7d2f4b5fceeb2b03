// TForm1: the main window with the puzzle, the two methods, their buttons and two
// status bars; Form1 is its one instance.
#pragma once

#include "form.h"

class TButton;
class TMemo;
class TStatusArea;
class TStatusBar;

class TForm1 : public TForm {
    Q_OBJECT

public:
    explicit TForm1(const QFont& font = DesignFont());

    TMemo* Memo1 = nullptr;
    TButton* SearchBtn1 = nullptr;
    TButton* SearchBtn2 = nullptr;
    TMemo* Memo2 = nullptr;
    TMemo* Memo3 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TStatusBar* StatusBar2 = nullptr;

    void SearchBtn1Click(QObject* Sender);
    void SearchBtn2Click(QObject* Sender);

private:
    bool MemoLinesFit(const QFont& font) const;
    void CreateMemos();
    TMemo* CreateMemo(const QRect& bounds, const QStringList& lines);
    void CreateButtons();
    TButton* CreateButton(const QRect& bounds, const QString& caption);
    void CreateStatusBars();
    void SetTabOrder();
    void DescribeForScreenReaders();

    TStatusArea* statusArea = nullptr;
};

extern TForm1* Form1;
