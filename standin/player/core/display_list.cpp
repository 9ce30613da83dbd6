#include "standin/player/core/display_list.h"

namespace standin {

void DisplayList::Apply(const DisplayOp& op) {
    if (op.remove) {
        items_.erase(op.depth);
        return;
    }
    auto it = items_.find(op.depth);
    if (!op.move || it == items_.end()) {
        // A new placement needs a character; a move of an empty depth changes nothing.
        if (!op.character) return;
        Placement p;
        p.character = *op.character;
        if (op.matrix) p.matrix = *op.matrix;
        p.colour = op.colour;
        p.mask = op.mask;
        items_[op.depth] = p;
        return;
    }
    Placement& p = it->second;
    if (op.character) p.character = *op.character;
    if (op.matrix) p.matrix = *op.matrix;
    if (op.colour) p.colour = op.colour;
    if (op.mask) p.mask = true;
}

} // namespace standin
