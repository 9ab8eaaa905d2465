#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// What an operation that can fail for reasons outside the program (a file, a folder, the settings hive)
// hands back to the window, the meter or the command that started it. The failure is the complete Danish
// message the user is shown, naming what failed.
namespace km {

class [[nodiscard]] Udfald {
public:
    // Success.
    Udfald() = default;
    static Udfald Fejlet(std::string besked) {
        Udfald u;
        u.fejlet_ = true;
        u.besked_ = std::move(besked);
        return u;
    }

    bool Ok() const { return !fejlet_; }
    explicit operator bool() const { return Ok(); }
    // Empty on success.
    const std::string& Besked() const { return besked_; }

private:
    bool fejlet_ = false;
    std::string besked_;
};

// A value, or the failure that kept it from being made. Deliberately no conversion to bool: T is often a
// bool or an optional itself, and "no value" must never read as "false" or "nothing there".
template <class T> class [[nodiscard]] Resultat {
public:
    Resultat(T vaerdi) : vaerdi_(std::move(vaerdi)) {}
    // fejl must be a failure.
    Resultat(Udfald fejl) : udfald_(std::move(fejl)) {
        if (udfald_.Ok()) {
            throw std::logic_error("Resultat uden værdi og uden fejl");
        }
    }
    static Resultat Fejlet(std::string besked) { return Resultat(Udfald::Fejlet(std::move(besked))); }

    bool Ok() const { return vaerdi_.has_value(); }
    const std::string& Besked() const { return udfald_.Besked(); }
    const Udfald& SomUdfald() const { return udfald_; }

    // Reading the value of a failure is a fault of the caller; it then fails with the message, so the
    // failure still reaches the user instead of a made-up value.
    const T& Vaerdi() const& {
        Kraev();
        return *vaerdi_;
    }
    T&& Vaerdi() && {
        Kraev();
        return std::move(*vaerdi_);
    }
    const T& operator*() const& { return Vaerdi(); }
    const T* operator->() const { return &Vaerdi(); }

    friend bool operator==(const Resultat& r, const T& v) { return r.Ok() && *r.vaerdi_ == v; }

private:
    void Kraev() const {
        if (!vaerdi_) {
            throw std::logic_error(udfald_.Besked());
        }
    }

    std::optional<T> vaerdi_;
    Udfald udfald_;
};

} // namespace km
