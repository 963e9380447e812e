#pragma once
// Tolb's placements on the table, registered for its kind.
void tolbRegisterLayout();
