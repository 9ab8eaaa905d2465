/*
 * Keeps passwords in the desktop's secret store and makes QtKeychain's asynchronous jobs look like
 * plain calls. Each operation creates a job, sets its key, lets Koer run it in a local event loop
 * and has Resultat turn the outcome into the port's result. The jobs delete themselves, so the
 * methods must not touch them after Koer.
 */
#include "platform/keychain/KeychainSecretStore.h"

#include <memory>

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include "common/Faelles.h"

namespace km::platform {

namespace {

// What is left when the waiting ends; faerdig still false means that the time ran out, and fejl
// then says nothing.
struct Udfald {
    bool faerdig = false;
    QKeychain::Error fejl = QKeychain::OtherError;
    QString tekst;
};

// Runs the job and waits for it at most timeoutMs. The job deletes itself when it finishes, also when
// that happens after we stopped waiting.
Udfald Koer(QKeychain::Job* job, int timeoutMs) {
    auto udfald = std::make_shared<Udfald>();
    job->setAutoDelete(true);
    QEventLoop loop;
    // The loop is also the connection's context object: once it is destroyed on return, a late
    // finish no longer calls the lambda, which would use a dead loop.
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
    // A job may finish inside start(). Its quit() would then come before exec() and be lost, and
    // the loop would run until the timeout.
    if (!udfald->faerdig) {
        // User input is held back, so that a click cannot start another action in the middle of
        // this one.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return *udfald;
}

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

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

QString KeychainSecretStore::Key(const std::string& forbindelse, const std::string& bruger) {
    return QString::fromStdString(ForbindelsesNoegle(forbindelse) + "/" + bruger);
}

SecretResult KeychainSecretStore::Store(const std::string& forbindelse, const std::string& bruger,
                                        const std::string& hemmelighed) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(Key(forbindelse, bruger));
    job->setTextData(QString::fromStdString(hemmelighed));
    return Resultat(Koer(job, timeoutMs_));
}

SecretResult KeychainSecretStore::Read(const std::string& forbindelse, const std::string& bruger,
                                       std::string& ud) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(Key(forbindelse, bruger));
    const Udfald u = Koer(job, timeoutMs_);
    const SecretResult r = Resultat(u);
    // On any other result ud keeps what the caller had in it.
    if (r == SecretResult::Ok) {
        ud = u.tekst.toStdString();
    }
    return r;
}

SecretResult KeychainSecretStore::Delete(const std::string& forbindelse, const std::string& bruger) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(Key(forbindelse, bruger));
    const SecretResult r = Resultat(Koer(job, timeoutMs_));
    // A secret that was not there is as good as deleted.
    return r == SecretResult::NotFound ? SecretResult::Ok : r;
}

} // namespace km::platform
