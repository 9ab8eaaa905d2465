#pragma once

// Notices with any number of listeners, and a place where one object can be reached while it lives. A
// listener or an object registers itself and gets an Abonnement; when that goes (with the window that holds
// it), so does the registration, and nothing calls into an object that is gone. UI thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace km {

// A registration that ends when this is destroyed (or Opsig is called). Move-only; an empty one ends nothing.
class [[nodiscard]] Abonnement {
public:
    Abonnement() = default;
    explicit Abonnement(std::function<void()> opsig) : opsig_(std::move(opsig)) {}
    Abonnement(Abonnement&& o) noexcept : opsig_(std::exchange(o.opsig_, {})) {}
    Abonnement& operator=(Abonnement&& o) noexcept {
        if (this != &o) {
            Opsig();
            opsig_ = std::exchange(o.opsig_, {});
        }
        return *this;
    }
    Abonnement(const Abonnement&) = delete;
    Abonnement& operator=(const Abonnement&) = delete;
    ~Abonnement() { Opsig(); }

    void Opsig() {
        if (opsig_) {
            std::exchange(opsig_, {})();
        }
    }
    bool Aktivt() const { return static_cast<bool>(opsig_); }

private:
    std::function<void()> opsig_;
};

// A notice; Send calls every listener in the order they began to listen. A listener that ends its own or
// another's registration during Send is not called again; one that begins during Send hears the next.
// The notice may go before its listeners: their Abonnement then ends nothing.
template <class... Args> class Udsender {
public:
    Udsender() = default;
    Udsender(const Udsender&) = delete;
    Udsender& operator=(const Udsender&) = delete;

    Abonnement Lyt(std::function<void(Args...)> lytter) {
        const std::uint64_t id = t_->naeste++;
        t_->lyttere.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(lytter))});
        return Abonnement([svag = std::weak_ptr<Tilstand>(t_), id] {
            if (const auto t = svag.lock()) {
                std::erase_if(t->lyttere, [id](const Lytter& l) { return l.id == id; });
            }
        });
    }

    void Send(const Args&... args) const {
        if (t_->lyttere.empty()) {
            return;
        }
        const std::uint64_t foer = t_->naeste;
        // By id, not by position: a listener may end registrations while it runs. Ids rise along the list.
        std::uint64_t sidst = 0;
        for (;;) {
            const auto it = std::partition_point(t_->lyttere.begin(), t_->lyttere.end(),
                                                 [sidst](const Lytter& l) { return l.id <= sidst; });
            if (it == t_->lyttere.end() || it->id >= foer) {
                return;
            }
            const std::shared_ptr<std::function<void(Args...)>> fn = it->fn;
            sidst = it->id;
            (*fn)(args...);
        }
    }

    bool HarLyttere() const { return !t_->lyttere.empty(); }

private:
    struct Lytter {
        std::uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> fn; // kept alive while it runs
    };
    struct Tilstand {
        std::vector<Lytter> lyttere;
        std::uint64_t naeste = 1;
    };
    std::shared_ptr<Tilstand> t_ = std::make_shared<Tilstand>();
};

// Where one object of kind T is reached while it lives (a window that others ask things of). Tilknyt puts
// one there until its Abonnement ends; a later Tilknyt replaces it, and the earlier one's end then leaves
// the later in place.
template <class T> class Plads {
public:
    Plads() = default;
    Plads(const Plads&) = delete;
    Plads& operator=(const Plads&) = delete;

    Abonnement Tilknyt(T& t) {
        t_->objekt = &t;
        const std::uint64_t gang = ++t_->gang;
        return Abonnement([svag = std::weak_ptr<Tilstand>(t_), gang] {
            if (const auto s = svag.lock(); s && s->gang == gang) {
                s->objekt = nullptr;
            }
        });
    }

    // Nothing while none is there.
    T* Hent() const { return t_->objekt; }

private:
    struct Tilstand {
        T* objekt = nullptr;
        std::uint64_t gang = 0;
    };
    std::shared_ptr<Tilstand> t_ = std::make_shared<Tilstand>();
};

} // namespace km
