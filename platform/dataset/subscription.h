/*
 * Keeps callbacks under numbered ids and hands each subscriber a move-only token that takes its
 * callback off again. The token holds the id and a weak reference to the shared state, so it may
 * outlive the list and then does nothing. Notification walks a copy of the map but checks the live
 * one before each call.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace dataset {

// Ends a subscription when destroyed. Move-only.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        // Moving a subscription onto itself would otherwise cancel it.
        if (this != &other) {
            reset();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        // m_cancel is emptied before the old function runs, so a second reset(), or the destructor
        // afterwards, finds nothing to call.
        if (m_cancel)
            std::exchange(m_cancel, {})();
    }

private:
    std::function<void()> m_cancel;
};

// A list of listeners that may subscribe and unsubscribe at any time, also while notified.
template <typename Event>
class Listeners {
public:
    Listeners() : m_state(std::make_shared<State>()) {}

    Subscription add(std::function<void(Event)> listener)
    {
        const auto id = m_state->nextId++;
        m_state->listeners.emplace(id, std::move(listener));
        std::weak_ptr<State> weak = m_state;
        return Subscription([weak, id] {
            if (auto state = weak.lock())
                state->listeners.erase(id);
        });
    }

    void notify(Event event) const
    {
        const auto snapshot = m_state->listeners; // a listener may unsubscribe itself
        // A listener removed earlier in the same round is skipped; one added during the round is
        // not in the copy and waits for the next event.
        for (const auto& [id, listener] : snapshot)
            if (m_state->listeners.count(id))
                listener(event);
    }

private:
    struct State {
        std::map<int, std::function<void(Event)>> listeners;
        int nextId = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace dataset
