#pragma once

#include <list>
#include <memory>

namespace QZ {

// A forward walk over a sequence: MoveNext before the first Current.
template <typename T> class IEnumerator {
public:
    virtual T Current() = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
    virtual ~IEnumerator() = default;
};

// Forwards to another enumerator, which it does not own.
template <typename T> class PassThroughEnumerator : public IEnumerator<T> {
public:
    explicit PassThroughEnumerator(IEnumerator<T>* inner) : m_inner(inner) {}
    T Current() override { return m_inner->Current(); }
    bool MoveNext() override { return m_inner->MoveNext(); }
    void Reset() override { m_inner->Reset(); }

private:
    IEnumerator<T>* m_inner;
};

// Over a list: starts before the first element; Current returns a copy.
template <typename T> class STLEnumerator : public IEnumerator<T> {
public:
    explicit STLEnumerator(const std::list<T>* items) : m_items(items), m_it(items->end()) {}
    T Current() override { return m_started && m_it != m_items->end() ? *m_it : T(); }
    bool MoveNext() override {
        if (!m_started) {
            m_started = true;
            m_it = m_items->begin();
        } else if (m_it != m_items->end()) {
            ++m_it;
        }
        return m_it != m_items->end();
    }
    void Reset() override {
        m_started = false;
        m_it = m_items->end();
    }

private:
    const std::list<T>* m_items;
    typename std::list<T>::const_iterator m_it;
    bool m_started = false;
};

// As STLEnumerator, keeping its list alive.
template <typename T> class OwningSTLEnumerator : public STLEnumerator<T> {
public:
    explicit OwningSTLEnumerator(std::shared_ptr<std::list<T>> items)
        : STLEnumerator<T>(items.get()), m_share(std::move(items)) {}

private:
    std::shared_ptr<std::list<T>> m_share;
};

template <typename T> std::shared_ptr<IEnumerator<T>> MakeSharedEnumerator(IEnumerator<T>* inner) {
    return std::make_shared<PassThroughEnumerator<T>>(inner);
}

template <typename T>
std::shared_ptr<IEnumerator<T>> MakeOwningEnumerator(std::shared_ptr<std::list<T>> items) {
    return std::make_shared<OwningSTLEnumerator<T>>(std::move(items));
}

} // namespace QZ
