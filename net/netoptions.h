#pragma once
// The settings of a network game written into the option records of the two
// network games when the match begins.
#include "net/netsettings.h"

struct TTolbOptions;
struct TCanastaOptionsPage;

// `row4Shown`: the Kontra row is shown (no server hides it while connected);
// `peers142`: every human peer runs version 142 or later.
void netOptionsToTolb(const tUniRegelStruktur& r, bool row4Shown, bool peers142, TTolbOptions& o);
void netOptionsToCanasta(const tUniRegelStruktur& r, TCanastaOptionsPage& page);
