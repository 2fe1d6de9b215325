#pragma once

class CWnd;

// Labels laid out in pixels for a small UI font cut their text in a larger one.
namespace LabelFit {

// Grows the label to its whole text in its own font, keeping its top left; it never shrinks it.
void GrowToText(CWnd& label);

}  // namespace LabelFit
