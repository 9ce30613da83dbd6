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

std::string PropertyMap::Key(std::string_view name) const {
    std::string key(name);
    if (caseInsensitive_)
        for (char& c : key) c = LowerAscii(c);
    return key;
}

std::ptrdiff_t PropertyMap::IndexOf(std::string_view name) const {
    if (!index_.empty()) {
        const auto it = index_.find(Key(name));
        return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string& n = entries_[i].name;
        if (caseInsensitive_ ? EqualNoCase(n, name) : n == name) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void PropertyMap::Reindex() {
    index_.clear();
    if (entries_.size() <= kIndexFrom) return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(Key(entries_[i].name), static_cast<std::uint32_t>(i));
}

Property* PropertyMap::Find(std::string_view name) {
    const auto i = IndexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

const Property* PropertyMap::Find(std::string_view name) const {
    const auto i = IndexOf(name);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].property;
}

Property& PropertyMap::FindOrAdd(std::string_view name) {
    if (Property* p = Find(name)) return *p;
    entries_.push_back({std::string(name), {}});
    if (!index_.empty())
        index_.emplace(Key(name), static_cast<std::uint32_t>(entries_.size() - 1));
    else if (entries_.size() > kIndexFrom)
        Reindex();
    return entries_.back().property;
}

bool PropertyMap::Erase(std::string_view name) {
    const auto i = IndexOf(name);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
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
    properties.ForEach([&](const std::string&, const Property& p) {
        if (p.value.object) out.push_back(p.value.object);
        if (p.getter) out.push_back(p.getter);
        if (p.setter) out.push_back(p.setter);
    });
}

void FunctionObject::Trace(std::vector<Object*>& out) {
    Object::Trace(out);
    for (Object* o : scope) out.push_back(o);
    if (baseClip) out.push_back(baseClip);
}

bool ArrayIndex(std::string_view name, std::size_t& index) {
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
    for (std::size_t i = elements.size(); i-- > 0;) out.push_back(std::to_string(i));
}

void Heap::Collect(const std::vector<Object*>& roots) {
    std::vector<Object*> work(roots.begin(), roots.end());
    while (!work.empty()) {
        Object* o = work.back();
        work.pop_back();
        if (!o || o->marked) continue;
        o->marked = true;
        o->Trace(work);
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->marked; });
    for (auto& o : objects_) o->marked = false;
}

} // namespace standin
