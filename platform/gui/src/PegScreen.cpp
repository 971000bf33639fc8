#include "peg/PegScreen.h"

#include "peg/PegThing.h"

PegScreen::~PegScreen()
{
    if (PegThing::screen() == this)
        PegThing::setScreen(nullptr);
}

void PegScreen::present(const PegRect&) {}

void PegScreen::paletteChanged() {}
