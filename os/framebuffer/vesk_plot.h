/* Clipping for the framebuffer library's plotters: rectangles and lines against a clip box,
 * the bounding box of two boxes and an overlap test. The plotters call these before they touch
 * pixels. */
#ifndef VELMORA_OS_FRAMEBUFFER_VESK_PLOT_H
#define VELMORA_OS_FRAMEBUFFER_VESK_PLOT_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A clip box runs from (x0, y0), the first column and row inside, to (x1, y1), the first ones
 * outside. A rectangle or a line holds its two corners or end points. */
typedef struct vesk_bbox_s {
    int x0;
    int y0;
    int x1;
    int y1;
} vesk_bbox_t;

/* Where a point lies against a clip box; 0 is inside. */
enum {
    POINT_LEFTOF_REGION = 1,  /* x < clip x0 */
    POINT_RIGHTOF_REGION = 2, /* x >= clip x1 */
    POINT_ABOVE_REGION = 4,   /* y < clip y0 */
    POINT_BELOW_REGION = 8,   /* y >= clip y1 */
};

/* The framebuffer context; its clip box is the member `clip` (see "framebuffer/vesk.h"). */
typedef struct vesk_s vesk_t;

/* Orders the rectangle's corners, then clamps them into the clip box, far edges included.
 * False when the rectangle lies wholly outside (or an argument is null). */
bool vesk_plot_clip(const vesk_bbox_t* clip, vesk_bbox_t* rect);
bool vesk_plot_clip_ctx(const vesk_t* vesk, vesk_bbox_t* rect);

/* Moves the line's end points onto the clip box, at most to its last column and row inside.
 * False when the line lies wholly outside (or an argument is null). */
bool vesk_plot_clip_line(const vesk_bbox_t* clip, vesk_bbox_t* line);
bool vesk_plot_clip_line_ctx(const vesk_t* vesk, vesk_bbox_t* line);

/* result = the bounding box of both boxes (result may be one of them); true. */
bool vesk_plot_add_rect(const vesk_bbox_t* box1, const vesk_bbox_t* box2, vesk_bbox_t* result);

/* True when the boxes overlap or touch: their edges count as inside here. */
bool vesk_plot_bbox_intersect(const vesk_bbox_t* box1, const vesk_bbox_t* box2);

#ifdef __cplusplus
}
#endif

#endif
