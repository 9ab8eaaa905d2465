/*
 * Puts a fixed answer and a log in front of another set of window dialogs. The answer word is
 * parsed once, at construction; each box is then logged first, and after that either answered from
 * the stored value or passed on to the inner dialogs.
 */
#include "platform/qt/AnsweringDialogs.h"

#include <fstream>
#include <utility>

#include <QString>
#include <QtGlobal>

namespace km::platform {

namespace {

// Case and outer spaces are dropped, so " Yes " gives Yes. An unset variable arrives as an empty
// string, matches no word and leaves the boxes showing.
std::optional<DlgAnswer> AnswerOf(const std::string& word) {
    const QString w = QString::fromStdString(word).trimmed().toLower();
    if (w == QLatin1String("ok")) {
        return DlgAnswer::Ok;
    }
    if (w == QLatin1String("cancel")) {
        return DlgAnswer::Cancel;
    }
    if (w == QLatin1String("yes")) {
        return DlgAnswer::Yes;
    }
    if (w == QLatin1String("no")) {
        return DlgAnswer::No;
    }
    return std::nullopt;
}

} // namespace

AnsweringDialogs::AnsweringDialogs(WindowDialogs& inner, const std::string& answer, std::string logFile)
    : inner_(inner), answer_(AnswerOf(answer)), log_(std::move(logFile)) {}

AnsweringDialogs AnsweringDialogs::FromEnvironment(WindowDialogs& inner) {
    return AnsweringDialogs(inner, qEnvironmentVariable("KALDOMETER_DIALOG_ANSWER").toStdString(),
                            qEnvironmentVariable("KALDOMETER_DIALOG_LOG").toStdString());
}

DlgAnswer AnsweringDialogs::MessageOver(QWidget* owner, const std::string& text, const std::string& title,
                                        DlgButtons buttons, DlgIcon icon, DlgAnswer defaultAnswer) {
    if (!log_.empty()) {
        // The stream closes at the end of this block, so the entry is written before an inner box
        // starts waiting for the user.
        std::ofstream out(log_, std::ios::app | std::ios::binary);
        out << title << '\n' << text << '\n';
    }
    if (answer_) {
        return *answer_;
    }
    return inner_.MessageOver(owner, text, title, buttons, icon, defaultAnswer);
}

} // namespace km::platform
