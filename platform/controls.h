// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#pragma once
// The window's controls: image, label, edit field, labelled edit field and
// speed button. Places are in the parent's client coordinates.

#include "platform/application.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace grimstol {

// Place, size, visibility, enabled state and font as the game reads and writes them.
template <class TBase>
class TControl : public TBase {
public:
    using TBase::TBase;

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { this->move(left, this->y()); }
    void SetTop(int top) { this->move(this->x(), top); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    void SetHeight(int height) { this->resize(this->width(), height); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }

    // The control's own flag, whether or not its window is on the screen yet.
    bool Visible() const { return !this->isHidden(); }
    // The original library's name beside Qt's setVisible, which it calls: not an override.
    virtual void SetVisible(bool visible) { this->setVisible(visible); }  // NOLINT(bugprone-virtual-near-miss)
    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    QFont Font() const { return this->font(); }
    void SetFont(const QFont& font) { this->setFont(font); }
};

// Shows its picture from its top-left corner at the picture's own size,
// clipped to the control; neither stretched nor centred. Drawing on its
// window's canvas lies over it.
class TImage : public TControl<QWidget> {
public:
    explicit TImage(QWidget* parent);

    // The picture, decoded first where it was given as a decoder.
    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // A picture decoded when it is first needed, to be painted or asked for: the window carries
    // pictures that its first paint does not show, or shows only once it is on the screen.
    void SetPicture(std::function<QImage()> decode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage picture_;
    mutable std::function<QImage()> decode_;
};

// Disabled text in a mid grey that stays readable on the control's face.
void UseReadableDisabledText(QWidget& control);

// A caption that sizes itself to its text.
class TLabel : public TControl<QLabel> {
public:
    explicit TLabel(QWidget* parent);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
};

// A one-line entry field.
class TEdit : public TControl<QLineEdit> {
public:
    explicit TEdit(QWidget* parent);

    QString Text() const { return text(); }
    // Shows the start of the text and cuts off the end, so a long negative
    // number keeps its minus sign in view.
    void SetText(const QString& text);

    // Hiding the field that has the focus gives the focus back to its
    // window, not to the next field.
    void SetVisible(bool visible) override;

    std::function<void(TObject* sender)> OnDblClick;

protected:
    // Every key pressed in the field is the field's: none reaches the window.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// An entry field with a caption of its own, placed above it with a gap of
// LabelSpacing; the caption follows the field's place, visibility and
// enabled state.
class TLabeledEdit : public TEdit {
public:
    explicit TLabeledEdit(QWidget* parent);

    TLabel* EditLabel() const { return label_; }
    static constexpr int LabelSpacing = 3;

    void SetVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceLabel();

    TLabel* label_;
};

// A flat button that never takes the focus.
class TSpeedButton : public TControl<QToolButton> {
public:
    explicit TSpeedButton(QWidget* parent);

    void Click();

    std::function<void(TObject* sender)> OnClick;
};

}  // namespace grimstol
