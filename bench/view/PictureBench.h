#pragma once

// Chapters of large pictures against a plain chapter of as many paragraphs, in the
// same run: the first paint, a Page Down and a zoom step, each as a ratio.
int PictureHostile(bool smoke, const char* only);
