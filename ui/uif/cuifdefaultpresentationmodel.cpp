/*
 * Hands each flag and its new value to the inherited change, so that storing and notifying stay in
 * one place for all four setters.
 */
#include "ui/uif/cuifdefaultpresentationmodel.h"

namespace UIF {

void CUIFDefaultPresentationModel::setActive(bool active) { change(mActive, active); }

void CUIFDefaultPresentationModel::setEnabled(bool enabled) { change(mEnabled, enabled); }

void CUIFDefaultPresentationModel::setSelected(bool selected) { change(mSelected, selected); }

void CUIFDefaultPresentationModel::setVisible(bool visible) { change(mVisible, visible); }

} // namespace UIF
