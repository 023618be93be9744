// "Save record…" under the status line: hidden until the session has sent once; its
// click opens Qt's own save dialog (the same on every desktop, and without one), asks
// about a file that already holds lines, saves the session's record and shows in the
// status line where it went.
#pragma once

#include <QPushButton>
#include <functional>

#include "click/record_saving.hpp"

class RecordSave : public QPushButton {
  public:
    // `record` gives the session's rows as they are at the click; `show_status` puts
    // the outcome in the status line.
    RecordSave(QWidget* parent, std::function<const SendRecord&()> record,
               std::function<void(const QString&)> show_status);

    // Shown once the record has a row.
    void record_changed();

  private:
    void save();

    std::function<const SendRecord&()> record;
    // Where this session's rows were saved, and how many.
    SavedRows saved;
    std::function<void(const QString&)> show_status;
};
