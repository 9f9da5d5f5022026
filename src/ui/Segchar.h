#pragma once
// The segment-character table: the shapes of a segment display's characters as lists of
// filled triangles, read from the overlay record GI_PCG_Seg_Data. Each line of the record
// up to the first line beginning with "#" is one segment, written
//     n | (x,y)(x,y)(x,y) | (x,y)(x,y)(x,y) ...
// with n the triangle count (a negative n: |n| triangles and the segment's flag off);
// lines beginning with "//" are comments and a line of exactly "0" is skipped. The table
// also keeps the bounding box of every point. The main window loads it when it is created.
#include <string>
#include <vector>

class cmcGTex;

struct dataTriangle {
    struct Point {
        int x = 0;
        int y = 0;
    };
    Point points[3];
    int index = 0; // the triangle's place in its segment
};

struct Segment {
    int flag = 1;
    std::vector<dataTriangle> triangles;
};

class Segchar {
public:
    static constexpr const char* OverlayKey = "GI_PCG_Seg_Data";

    Segchar() = default;
    // Loads GI_PCG_Seg_Data of overlay; a malformed line is a definition error and stops the
    // program, naming the line.
    explicit Segchar(cmcGTex& overlay);

    // Reads the record's lines (the end marker not included); false, with the reason in
    // error and the table left as it was, on a malformed line.
    bool Parse(const std::vector<std::string>& lines, std::string& error);

    [[nodiscard]] const std::vector<Segment>& Segments() const { return segments_; }
    [[nodiscard]] int MinX() const { return minX_; }
    [[nodiscard]] int MaxX() const { return maxX_; }
    [[nodiscard]] int MinY() const { return minY_; }
    [[nodiscard]] int MaxY() const { return maxY_; }

private:
    static constexpr int NoMin = 999999999;
    static constexpr int NoMax = -999999999;

    std::vector<Segment> segments_;
    int minX_ = NoMin;
    int maxX_ = NoMax;
    int minY_ = NoMin;
    int maxY_ = NoMax;
};
