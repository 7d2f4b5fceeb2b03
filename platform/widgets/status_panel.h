// TStatusPanel: one panel of a status bar, with its text, alignment and width.
#pragma once

#include <QLabel>

class TStatusPanel : public QLabel {
    Q_OBJECT

public:
    explicit TStatusPanel(QWidget* parent);

    void SetText(const QString& text) { setText(text); }
    void SetAlignment(Qt::Alignment alignment) { setAlignment(alignment | Qt::AlignVCenter); }
    void SetWidth(int width) { setMinimumWidth(width); }
};
