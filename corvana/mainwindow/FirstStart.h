#pragma once

// A first start finds no settings file; it gets the field captions the
// program ships with, so the contact panel is labelled from the start.
// An existing settings file is left exactly as it is.
void CreateFirstSettings();
