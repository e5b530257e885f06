// The layer's own rules, on a native ES 3.0 context: what a frame keeps
// from the one before, what a new context starts from, what it skips.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <SDL2/SDL.h>

#include "es_context.h"
#include "gl11.h"
#include "layer.h"

namespace {

using gl11_testing::EsContext;
constexpr int kSize = 64;

std::uint32_t Centre(const std::vector<std::uint8_t>& rgb) {
  const std::size_t i = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 3;
  return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
}

// A frame on a black ground: one triangle over the centre in `r, g, b`,
// lying at `z` (in front of the eye from -1 on).
void Frame(float r, float g, float b, float z = -2) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60, 1, 0.5, 10);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glBegin(GL_TRIANGLES);
  glColor3f(r, g, b);
  glVertex3f(-1, -1, z), glVertex3f(1, -1, z), glVertex3f(0, 1, z);
  glEnd();
}

TEST(Gl11Layer, AFrameLikeTheLastIsDrawnAndAChangedOneIsSentAgain) {
  EsContext gl(kSize, kSize);
  Frame(1, 0, 0);
  EXPECT_EQ(Centre(gl.ReadPixels()), 0xFF0000u);
  Frame(1, 0, 0);
  EXPECT_EQ(Centre(gl.ReadPixels()), 0xFF0000u) << "the kept batch is drawn";
  Frame(0, 0, 1);
  EXPECT_EQ(Centre(gl.ReadPixels()), 0x0000FFu) << "same size, other colour";
  Frame(0, 0, 1, -20);
  EXPECT_EQ(Centre(gl.ReadPixels()), 0x000000u) << "beyond the far plane";
}

TEST(Gl11Layer, ANewContextStartsFromGlsInitialState) {
  GLuint firstList = 0;
  {
    EsContext gl(kSize, kSize);
    firstList = glGenLists(4);
    glEnable(GL_LIGHTING);
    glListBase(firstList);
  }
  EsContext gl(kSize, kSize);
  EXPECT_EQ(glGenLists(4), firstList) << "the names of a gone context are free again";
  Frame(0, 1, 0);  // unlit: the light of the old context is off here
  EXPECT_EQ(Centre(gl.ReadPixels()), 0x00FF00u);

  // A host may start the layer again without stopping it first.
  glEnable(GL_LIGHTING);
  ASSERT_TRUE(gl11::Start(&SDL_GL_GetProcAddress));
  EXPECT_EQ(glGenLists(4), firstList);
  Frame(0, 1, 0);
  EXPECT_EQ(Centre(gl.ReadPixels()), 0x00FF00u);
}

TEST(Gl11Layer, WhatItDoesNotCoverIsSkippedAndTheRestStillDraws) {
  EsContext gl(kSize, kSize);
  Frame(1, 1, 0);
  glBegin(0x0007);  // GL_QUADS
  glVertex3f(-1, -1, -1.5f), glVertex3f(1, -1, -1.5f), glVertex3f(1, 1, -1.5f),
      glVertex3f(-1, 1, -1.5f);
  glEnd();
  glEnd();  // without glBegin
  EXPECT_EQ(Centre(gl.ReadPixels()), 0xFFFF00u);
}

}  // namespace
