/*
 * Looks up, adds and removes script properties by name, and frees the objects that nothing reaches
 * any more. Lookups pass through IndexOf, which first lets a pending filler run if it may make the
 * wanted name, then probes a hash index or, in a small map, scans the list. The index holds
 * positions in the entry list, so adding and erasing must keep the two in step. For collection,
 * the Trace methods list the objects one object refers to, and Heap::Collect follows them from the
 * roots and drops the rest.
 */
#include "standin/player/core/object.h"

#include <algorithm>

namespace standin {
namespace {

// Maps with more entries than this keep an index beside the list.
constexpr std::size_t kIndexFrom = 12;

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

} // namespace

// FNV-1a over the bytes of the name. Case is folded exactly when Same ignores it, because two
// names that count as equal must start probing at the same slot.
std::uint32_t PropertyMap::Hash(std::string_view name) const {
    std::uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(caseInsensitive_ ? LowerAscii(c) : c)) * 16777619u;
    return h;
}

bool PropertyMap::Same(std::string_view a, std::string_view b) const {
    return caseInsensitive_ ? EqualNoCase(a, b) : a == b;
}

namespace {

// The names each filler made the last time it ran on this thread, for movies of a version before 6
// and from 6 on (the drawing methods come with version 6): a lookup of any other name need not fill.
struct FillerNames {
    void (*filler)(Vm&);
    bool modern;
    std::vector<std::string> names;
};
thread_local std::vector<FillerNames> knownNames;

// The result points into knownNames and holds only until the next push_back there; FillFor is done
// with it before it calls Fill.
const FillerNames* NamesOf(void (*filler)(Vm&), bool modern) {
    for (const auto& k : knownNames)
        if (k.filler == filler && k.modern == modern) return &k;
    return nullptr;
}

} // namespace

void PropertyMap::Fill() const {
    if (!filler_) return;
    const auto filler = filler_;
    // Cleared before the call: a filler that looks up or adds names in this map comes back through
    // FillFor and would otherwise start itself again without end.
    filler_ = nullptr;
    const std::size_t before = entries_.size();
    filler(*fillVm_);
    // A filler reached again while its class is being made adds nothing: nothing to learn from it.
    const bool modern = !caseInsensitive_ || fillModern_;
    if (entries_.size() > before && !NamesOf(filler, modern)) {
        FillerNames made{filler, modern, {}};
        // Takes in entries made before the filler ran too. A surplus name only costs a needless
        // fill later, while a missing one would hide a property.
        for (const auto& e : entries_) made.names.push_back(e.name);
        knownNames.push_back(std::move(made));
    }
}

void PropertyMap::FillFor(std::string_view name) const {
    if (!filler_) return;
    if (const FillerNames* known = NamesOf(filler_, !caseInsensitive_ || fillModern_)) {
        bool made = false;
        for (const auto& n : known->names) made = made || Same(n, name);
        // The filler stays pending here, so FindOrAdd can put a name of its own ahead of the
        // built-in ones.
        if (!made) return;
    }
    Fill();
}

std::ptrdiff_t PropertyMap::IndexOf(std::string_view name) const {
    // Must come first, since filling can append entries and rebuild the index.
    FillFor(name);
    if (!index_.empty()) {
        // The index size is a power of two, so the mask replaces a modulo. At least half the slots
        // are empty, which guarantees that the probe ends.
        const std::size_t mask = index_.size() - 1;
        for (std::size_t slot = Hash(name) & mask;; slot = (slot + 1) & mask) {
            const std::uint32_t e = index_[slot];
            if (e == 0) return -1;
            if (Same(entries_[e - 1].name, name)) return static_cast<std::ptrdiff_t>(e - 1);
        }
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (Same(entries_[i].name, name)) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

void PropertyMap::AddToIndex(std::uint32_t entry) {
    const std::size_t mask = index_.size() - 1;
    std::size_t slot = Hash(entries_[entry].name) & mask;
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = entry + 1;
}

// Rebuilds the index from the list, or drops it at 12 entries or fewer. 13 entries get 32 slots;
// the 17th needs 34, so the size doubles to 64.
void PropertyMap::Reindex() {
    index_.clear();
    if (entries_.size() <= kIndexFrom) return;
    std::size_t size = 32;
    while (size < entries_.size() * 2) size *= 2;
    index_.assign(size, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) AddToIndex(static_cast<std::uint32_t>(i));
}

Property* PropertyMap::Find(std::string_view name) {
    const auto i = IndexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

const Property* PropertyMap::Find(std::string_view name) const {
    const auto i = IndexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

// The reference points into the entry list, so a later add or erase in this map can invalidate it.
Property& PropertyMap::FindOrAdd(std::string_view name) {
    if (Property* p = Find(name)) return *p;
    entries_.push_back({std::string(name), {}});
    // Half full at most, so that probes stay short.
    if (!index_.empty() && entries_.size() * 2 <= index_.size())
        AddToIndex(static_cast<std::uint32_t>(entries_.size() - 1));
    else if (entries_.size() > kIndexFrom)
        Reindex();
    return entries_.back().property;
}

bool PropertyMap::Erase(std::string_view name) {
    const auto i = IndexOf(name);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    // Erasing shifts the later entries down by one, which makes their stored numbers wrong.
    Reindex();
    return true;
}

bool Object::GetSpecial(Vm&, std::string_view, Value&) {
    return false;
}

bool Object::SetSpecial(Vm&, std::string_view, const Value&) {
    return false;
}

void Object::SpecialKeys(Vm&, std::vector<std::string>&) {}

void Object::Trace(std::vector<Object*>& out) {
    if (proto) out.push_back(proto);
    if (constructor) out.push_back(constructor);
    if (primitive.object) out.push_back(primitive.object);
    for (Object* i : interfaces) out.push_back(i);
    properties.ForEachStored([&](const std::string&, const Property& p) {
        if (p.value.object) out.push_back(p.value.object);
        if (p.getter) out.push_back(p.getter);
        if (p.setter) out.push_back(p.setter);
    });
}

// Each object pointer a subclass adds has to be pushed in its Trace, or Collect may free the
// target while it is still in use.
void FunctionObject::Trace(std::vector<Object*>& out) {
    Object::Trace(out);
    for (Object* o : scope) out.push_back(o);
    if (baseClip) out.push_back(baseClip);
}

bool ArrayIndex(std::string_view name, std::size_t& index) {
    // Nine digits at most, so the value stays below 1000000000 and cannot overflow. Longer numbers
    // count as ordinary names, and index is left untouched on failure.
    if (name.empty() || name.size() > 9) return false;
    if (name.size() > 1 && name[0] == '0') return false;
    std::size_t v = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    index = v;
    return true;
}

void ArrayObject::Trace(std::vector<Object*>& out) {
    Object::Trace(out);
    for (const Value& v : elements)
        if (v.object) out.push_back(v.object);
}

void ArrayObject::SpecialKeys(Vm&, std::vector<std::string>& out) {
    for (std::size_t i = 0; i < elements.size(); ++i) out.push_back(std::to_string(i));
}

// Marks with an explicit work list, so a long chain of objects does not deepen the call stack.
// Whatever is held only outside the heap must be among the roots.
void Heap::Collect(const std::vector<Object*>& roots) {
    std::vector<Object*> work(roots.begin(), roots.end());
    while (!work.empty()) {
        Object* o = work.back();
        work.pop_back();
        // Skipping marked objects ends cycles; null roots and scope entries are dropped here as
        // well.
        if (!o || o->marked) continue;
        o->marked = true;
        o->Trace(work);
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->marked; });
    // The next collection relies on every mark starting out false.
    for (auto& o : objects_) o->marked = false;
}

} // namespace standin
