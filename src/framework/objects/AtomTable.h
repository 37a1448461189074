#pragma once

#include "framework/objects/CArray.h"
#include "framework/objects/CMap.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/char16.h"

// Tables that turn names into numbers ("atoms").

// One entry of a table fixed at construction: the atom and its UTF-16 name.
template <class VALUE> struct StaticAtomTableItem {
    VALUE m_value;
    const unsigned short* m_name;
};

// A table that grows: names are added in atom order, atom = first atom + index.
template <class KEY, class VALUE> class AtomTable {
public:
    AtomTable(VALUE notFound, VALUE firstAtom) : m_notFound(notFound), m_firstAtom(firstAtom), m_map(10) {
        m_map.InitHashTable(601, TRUE);
    }

    // The name's atom; an absent name is added when bAdd is set, else the not-found value.
    VALUE AtomFromString(const unsigned short* name, int bAdd) {
        VALUE atom{};
        if (m_map.Lookup(KEY(name), atom))
            return atom;
        if (!bAdd)
            return m_notFound;
        atom = VALUE(m_firstAtom + VALUE(m_names.Add(CString(name))));
        m_map[KEY(name)] = atom;
        return atom;
    }

    // The name of an atom, or an empty string when it names none.
    CString StringFromAtom(VALUE atom) const {
        const VALUE index = VALUE(atom - m_firstAtom);
        if (atom < m_firstAtom || index >= VALUE(m_names.GetSize()))
            return CString();
        return m_names[int(index)];
    }

private:
    VALUE m_notFound;
    VALUE m_firstAtom;
    CMap<CString, KEY, VALUE, VALUE> m_map; // keys copied
    CArray<CString, const CString&> m_names;
};

// A table over a caller's array of items, which must outlive it; keys are the items' own names.
template <class KEY, class VALUE> class StaticAtomTable {
public:
    StaticAtomTable(VALUE notFound, StaticAtomTableItem<VALUE>* items, int count)
        : m_items(items), m_count(count), m_notFound(notFound),
          m_firstAtom(count > 0 ? items[0].m_value : VALUE(notFound + 1)), m_map(count) {
        // Sized for at most five entries in six buckets.
        m_map.InitHashTable(UINT(veyra::hash_prime(count > 0 ? (unsigned long)count : 0)), TRUE);
        for (int i = 0; i < count; ++i)
            m_map[KEY(items[i].m_name)] = items[i].m_value;
    }

    VALUE AtomFromString(const unsigned short* name) const {
        VALUE atom{};
        return m_map.Lookup(KEY(name), atom) ? atom : m_notFound;
    }

    VALUE GetFirstAtom() const { return m_firstAtom; }
    UINT GetHashTableSize() const { return m_map.GetHashTableSize(); }

private:
    StaticAtomTableItem<VALUE>* m_items;
    int m_count;
    VALUE m_notFound;
    VALUE m_firstAtom;
    CMap<KEY, KEY, VALUE, VALUE> m_map;
};

// Two static tables over the same items: exact names and names without regard to case.
template <class VALUE> class DualCaseStaticAtomTable {
public:
    enum Case { CaseSensitive = 0, CaseInsensitive = 1 };

    DualCaseStaticAtomTable(VALUE notFound, StaticAtomTableItem<VALUE>* items, int count)
        : m_exact(notFound, items, count), m_anyCase(notFound, items, count) {}

    VALUE AtomFromString(const unsigned short* name, Case c) const {
        return c != CaseSensitive ? m_anyCase.AtomFromString(name) : m_exact.AtomFromString(name);
    }

private:
    StaticAtomTable<const unsigned short*, VALUE> m_exact;
    StaticAtomTable<CaseInsensitiveString, VALUE> m_anyCase;
};
