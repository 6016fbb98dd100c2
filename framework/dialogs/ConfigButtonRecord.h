#pragma once

class Image;

// One image button of a dialog layout file. The reader that made the record owns it and its image.
struct ConfigButtonRecord {
    Image* image = nullptr;
    int id = 0;
    bool esc = false;
    bool enabled = true;
};
