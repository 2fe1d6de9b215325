#pragma once

class CWnd;

// Labels laid out in pixels for a small UI font cut their text in a larger one.
namespace LabelFit {

enum Anchor { KEEP_LEFT, KEEP_RIGHT };

// Grows the label to its whole text in its own font, keeping its top and the given edge (KEEP_RIGHT
// for a label that leads into the box on its right); it never shrinks it.
void GrowToText(CWnd& label, Anchor anchor = KEEP_LEFT);

}  // namespace LabelFit
