#pragma once

#include <QLineEdit>

// A text field with the theme's text colour and control font.
class StyledTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit StyledTextField(QWidget* parent = nullptr);
};

// A text field that lets every click through to the widgets behind it.
class ClickthroughTextField : public StyledTextField {
    Q_OBJECT
public:
    explicit ClickthroughTextField(QWidget* parent = nullptr);
};
