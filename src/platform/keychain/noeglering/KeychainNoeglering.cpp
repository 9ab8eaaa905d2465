// The module with QtKeychain: the desktop's secret store.

#include <memory>
#include <utility>

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include "platform/keychain/Noeglering.h"

namespace {

using km::SecretResult;

// The state of a job as the waiting code sees it. The initial values describe a job that has not
// reported back.
struct Udfald {
    bool faerdig = false;
    QKeychain::Error fejl = QKeychain::OtherError;
    QString tekst;
};

// Runs the job and waits for it at most timeoutMs. The job deletes itself when it finishes, also when
// that happens after we stopped waiting.
Udfald Koer(QKeychain::Job* job, int timeoutMs) {
    // Shared with the lambda below, which fills it in from the finished signal; the caller gets a
    // copy.
    auto udfald = std::make_shared<Udfald>();
    job->setAutoDelete(true);
    QEventLoop loop;
    // Using the loop as context ends the connection when this function returns. A job that
    // finishes after the timeout therefore reaches neither the lambda nor the vanished loop, and
    // still deletes itself.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [udfald, &loop](QKeychain::Job* j) {
        udfald->faerdig = true;
        udfald->fejl = j->error();
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j)) {
            udfald->tekst = r->textData();
        }
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // Entering the loop after the job has already finished would wait for a quit() that is past,
    // up to the whole timeout.
    if (!udfald->faerdig) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return *udfald;
}

// Anything but success and a missing entry, a refused unlock or a timeout among them, becomes
// Unavailable.
SecretResult Resultat(const Udfald& u) {
    if (!u.faerdig) {
        return SecretResult::Unavailable;
    }
    switch (u.fejl) {
    case QKeychain::NoError:
        return SecretResult::Ok;
    case QKeychain::EntryNotFound:
        return SecretResult::NotFound;
    default:
        return SecretResult::Unavailable;
    }
}

// One service's secrets. Every operation makes a new job, since a job serves once and deletes
// itself after it has finished.
class KeychainNoeglering : public km::platform::Noeglering {
public:
    KeychainNoeglering(QString service, int timeoutMs)
        : service_(std::move(service)), timeoutMs_(timeoutMs) {}

    SecretResult Gem(const QString& noegle, const QString& hemmelighed) override {
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(noegle);
        job->setTextData(hemmelighed);
        return Resultat(Koer(job, timeoutMs_));
    }

    SecretResult Laes(const QString& noegle, QString& ud) override {
        auto* job = new QKeychain::ReadPasswordJob(service_);
        job->setKey(noegle);
        const Udfald u = Koer(job, timeoutMs_);
        const SecretResult r = Resultat(u);
        // The text is handed out only on success; otherwise ud stays as it was.
        if (r == SecretResult::Ok) {
            ud = u.tekst;
        }
        return r;
    }

    SecretResult Slet(const QString& noegle) override {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setKey(noegle);
        const SecretResult r = Resultat(Koer(job, timeoutMs_));
        // Nothing to delete counts as deleted, as the interface promises.
        return r == SecretResult::NotFound ? SecretResult::Ok : r;
    }

private:
    QString service_;
    int timeoutMs_;
};

} // namespace

// C linkage keeps the name equal to the text in kOpretNoeglering, and the default visibility lets
// dlsym find it. The signature must stay that of OpretNoeglering, because the loader casts the
// bare address to it.
extern "C" __attribute__((visibility("default"))) km::platform::Noeglering*
km_opret_noeglering(const QString& service, int timeoutMs) {
    return new KeychainNoeglering(service, timeoutMs);
}
