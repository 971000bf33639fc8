/*
 * A derived model overrides just the questions it has its own answer to. The empty setters let a
 * widget report a state to a model that keeps none, without asking first.
 */
#include "ui/uif/cuifpresentationmodel.h"

namespace UIF {

const char* CUIFPresentationModel::getHelpId() { return nullptr; }

bool CUIFPresentationModel::isActive() { return false; }

bool CUIFPresentationModel::isEnabled() { return true; }

bool CUIFPresentationModel::isSelected() { return false; }

bool CUIFPresentationModel::isVisible() { return true; }

void CUIFPresentationModel::beforeDraw(CUIFWidget*) {}

void CUIFPresentationModel::setActive(bool) {}

void CUIFPresentationModel::setEnabled(bool) {}

void CUIFPresentationModel::setSelected(bool) {}

void CUIFPresentationModel::setVisible(bool) {}

} // namespace UIF
