#pragma once
// A reaction that a step of several moves can hold back: while it is held,
// asking for it only notes that it is due, and it runs once when the last
// hold ends. A window that opens a list and then moves to its last row
// follows that row once instead of every row on the way.

#include <functional>
#include <utility>

namespace tk {

class HeldCall {
public:
    explicit HeldCall(std::function<void()> call) : m_call(std::move(call)) {}
    HeldCall(const HeldCall &) = delete;
    HeldCall &operator=(const HeldCall &) = delete;

    // Runs now, or once the hold ends.
    void operator()()
    {
        if (m_holds > 0)
            m_due = true;
        else
            m_call();
    }

    class Hold {
    public:
        explicit Hold(HeldCall &held) : m_held(held) { ++m_held.m_holds; }
        ~Hold()
        {
            if (--m_held.m_holds == 0 && m_held.m_due) {
                m_held.m_due = false;
                m_held.m_call();
            }
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        HeldCall &m_held;
    };

private:
    std::function<void()> m_call;
    int m_holds = 0;
    bool m_due = false;
};

} // namespace tk
