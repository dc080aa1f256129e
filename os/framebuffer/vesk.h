/* Stand-in for the framebuffer library's context, which lies outside this library: only the
 * clip box that the plot helpers read. */
#ifndef VELMORA_OS_FRAMEBUFFER_VESK_H
#define VELMORA_OS_FRAMEBUFFER_VESK_H

#include "framebuffer/vesk_plot.h"

struct vesk_s {
    vesk_bbox_t clip; /* where plotting may draw */
};

#endif
