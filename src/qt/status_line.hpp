// The status line under the button: how the last click ended, wrapped to the window's
// width. It keeps room for a few lines, and a text that needs more makes the window
// taller instead of being cut off (a window does not grow for a wrapped label's height
// on its own).
#pragma once

#include <QLabel>

class StatusLine : public QLabel {
  public:
    explicit StatusLine(QWidget* parent);

    // Shows `text`, and has screen readers speak it wherever the focus is.
    void show_text(const QString& text);
    // Shows `text` without telling screen readers: a count that moves each second,
    // whose start and end show_text announces. Its name follows for whoever reads it.
    void show_progress(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // The height the text needs at the width the line has now, and never less than
    // the room kept for it.
    void keep_room();
};
