/*
 * Carries a click on the button through to a saved file and a status text. save() asks for a path,
 * then hands save_session_record the rows, the saved-rows state and a callback for the
 * append-or-replace question. The button's visibility changes only in record_changed(), so its
 * owner must call that when the rows change.
 */
#include "record_save.hpp"

#include <QFileDialog>
#include <QMessageBox>

#include "click/record_saving.hpp"
#include "translation.hpp"

namespace {

// Blocks until the question is answered. The result comes from comparing the clicked button, so
// whatever is neither append nor replace counts as cancel.
RecordChoice ask_append_or_replace(QWidget* parent, const std::string& title,
                                   const std::string& question) {
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title),
                    QString::fromStdString(question), QMessageBox::NoButton, parent);
    box.setObjectName("record_exists_question");
    QPushButton* append =
        box.addButton(translated(record_texts::append_button), QMessageBox::AcceptRole);
    QPushButton* replace =
        box.addButton(translated(record_texts::replace_button), QMessageBox::DestructiveRole);
    QPushButton* cancel =
        box.addButton(translated(record_texts::cancel_button), QMessageBox::RejectRole);
    append->setObjectName("append_button");
    replace->setObjectName("replace_button");
    cancel->setObjectName("cancel_button");
    // Adding keeps what the file holds: the default; Escape cancels.
    box.setDefaultButton(append);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == append) {
        return RecordChoice::append;
    }
    return box.clickedButton() == replace ? RecordChoice::replace : RecordChoice::cancel;
}

}  // namespace

RecordSave::RecordSave(QWidget* parent, std::function<const SendRecord&()> record,
                       std::function<void(const QString&)> show_status)
    : QPushButton(translated(record_texts::save_button), parent),
      record(std::move(record)),
      show_status(std::move(show_status)) {
    setObjectName("save_record_button");
    setAutoDefault(false);
    setVisible(false);
    connect(this, &QPushButton::clicked, this, [this] { save(); });
}

void RecordSave::record_changed() {
    // Follows the record both ways: an empty one hides the button again.
    setVisible(!record().empty());
}

void RecordSave::save() {
    // Qt's own dialog: a desktop's (through its portal) may not be there at all, and
    // the file question below is this window's, not the dialog's.
    QFileDialog dialog(window(), translated(record_texts::dialog_title));
    dialog.setObjectName("save_record_dialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without DontConfirmOverwrite the dialog would ask about overwriting an existing file before
    // the append choice is offered.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(translated(record_texts::csv_files) + " (*.csv)");
    // A name typed without an extension gets this one: "session" becomes "session.csv".
    dialog.setDefaultSuffix("csv");
    dialog.selectFile(record_texts::file_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const std::string path = dialog.selectedFiles().front().toStdString();
    // `saved` is a member, so it carries over from one click to the next. The callback uses the
    // stack and `this`, which is enough for a call made while save() runs.
    const std::string status = save_session_record(
        record(), saved, path,
        [this](const std::string& title, const std::string& question) {
            return ask_append_or_replace(window(), title, question);
        },
        translate_window_text);
    // An empty status leaves the line's present text standing.
    if (!status.empty()) {
        show_status(QString::fromStdString(status));
    }
}
