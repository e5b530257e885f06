// The game's one GL include in the web build: the OpenGL 1.1 and GLU calls,
// types and constants the game uses, with GL's own signatures and values.
// web/gl11/ implements the GL part on OpenGL ES 3.0 (WebGL 2); the
// tessellator comes from GLU's own sources.
#ifndef QUORVALE_WEB_GL11_H
#define QUORVALE_WEB_GL11_H

#ifndef GLAPIENTRY
#define GLAPIENTRY
#endif

#ifdef __cplusplus
extern "C" {
#endif

// These widths are part of the contract with callers: glInterleavedArrays counts offsets in
// four-byte floats, so 12 bytes are one position and 24 a normal with its position. A wider
// GLfloat would make glDrawArrays read the wrong bytes.
typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

// Primitives
#define GL_LINES 0x0001
// Separate triangles from consecutive glBegin/glEnd pairs can share one draw, as can lines; strips
// and fans are drawn by themselves.
#define GL_TRIANGLES 0x0004

// Data types
#define GL_UNSIGNED_BYTE 0x1401

// Capabilities
#define GL_LIGHTING 0x0B50
#define GL_COLOR_MATERIAL 0x0B57
#define GL_DEPTH_TEST 0x0B71
#define GL_BLEND 0x0BE2
#define GL_TEXTURE_GEN_S 0x0C60
#define GL_TEXTURE_GEN_T 0x0C61
#define GL_TEXTURE_2D 0x0DE1
// GL numbers its lights consecutively from 0x4000, so this one has index 1.
#define GL_LIGHT1 0x4001

// Depth functions
#define GL_LEQUAL 0x0203

// Hints
#define GL_PERSPECTIVE_CORRECTION_HINT 0x0C50
#define GL_NICEST 0x1102

// Queries
#define GL_MAX_TEXTURE_SIZE 0x0D33

// Lights
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_POSITION 0x1203
#define GL_SMOOTH 0x1D01

// Display lists
#define GL_COMPILE 0x1300

// Matrices
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701

// Pixel formats
#define GL_RGB 0x1907

// Texture coordinate generation
#define GL_S 0x2000
// One above GL_S, the same order as the s and t entries of State::texGen.
#define GL_T 0x2001
#define GL_OBJECT_LINEAR 0x2401
#define GL_SPHERE_MAP 0x2402
#define GL_TEXTURE_GEN_MODE 0x2500

// Texture filters
#define GL_NEAREST 0x2600
#define GL_LINEAR 0x2601
#define GL_LINEAR_MIPMAP_NEAREST 0x2701
#define GL_TEXTURE_MAG_FILTER 0x2800
#define GL_TEXTURE_MIN_FILTER 0x2801

// Interleaved arrays
#define GL_N3F_V3F 0x2A25
// Four colour floats, three normal, three position: offsets 0, 16 and 28, packed stride 40. Vertex
// 2 thus starts at byte 80 and its position at 108.
#define GL_C4F_N3F_V3F 0x2A26

// Attribute and clear masks
#define GL_CLIENT_VERTEX_ARRAY_BIT 0x00000002
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_COLOR_BUFFER_BIT 0x00004000
// Belongs to glPushAttrib's mask and covers the list base; GL_CLIENT_VERTEX_ARRAY_BIT is for
// glPushClientAttrib, whose bits are numbered separately.
#define GL_LIST_BIT 0x00020000

// State
void GLAPIENTRY glEnable(GLenum cap);
void GLAPIENTRY glDisable(GLenum cap);
void GLAPIENTRY glHint(GLenum target, GLenum mode);
void GLAPIENTRY glShadeModel(GLenum mode);
void GLAPIENTRY glDepthFunc(GLenum func);
void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void GLAPIENTRY glClearDepth(GLclampd depth);
// Also marks the start of a frame for the batch buffers, which are matched by their place since
// the last clear.
void GLAPIENTRY glClear(GLbitfield mask);
void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void GLAPIENTRY glGetIntegerv(GLenum pname, GLint* params);
void GLAPIENTRY glPushAttrib(GLbitfield mask);
void GLAPIENTRY glPopAttrib(void);
void GLAPIENTRY glPushClientAttrib(GLbitfield mask);
void GLAPIENTRY glPopClientAttrib(void);
// GL turns a GL_POSITION by the modelview matrix in force at this call, so the matrix must be set
// first; later matrix changes leave the light where it is.
void GLAPIENTRY glLightfv(GLenum light, GLenum pname, const GLfloat* params);

// Matrices
void GLAPIENTRY glMatrixMode(GLenum mode);
void GLAPIENTRY glLoadIdentity(void);
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
// Multiplies on the right, so the call made last acts on the vertices first: translate then rotate
// turns the model about its own origin and then moves it.
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z);

// Immediate mode and vertex arrays
void GLAPIENTRY glBegin(GLenum mode);
void GLAPIENTRY glEnd(void);
void GLAPIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z);
// Copies the current normal, colour and texture coordinate into the vertex, so they must be set
// before it.
void GLAPIENTRY glVertex3fv(const GLfloat* v);
void GLAPIENTRY glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz);
void GLAPIENTRY glTexCoord2fv(const GLfloat* v);
// Sets alpha to 1 as well.
void GLAPIENTRY glColor3f(GLfloat red, GLfloat green, GLfloat blue);
// Keeps only the pointer, so the data must stay valid until glDrawArrays has read it. Arrays the
// format lacks are switched off, and stride 0 means tightly packed.
void GLAPIENTRY glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer);
void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count);

// Display lists
GLuint GLAPIENTRY glGenLists(GLsizei range);
void GLAPIENTRY glDeleteLists(GLuint list, GLsizei range);
void GLAPIENTRY glNewList(GLuint list, GLenum mode);
void GLAPIENTRY glEndList(void);
void GLAPIENTRY glListBase(GLuint base);
// GL adds the list base to each element: with base 1000, the byte 65 calls list 1065.
void GLAPIENTRY glCallLists(GLsizei n, GLenum type, const GLvoid* lists);

// Textures
void GLAPIENTRY glGenTextures(GLsizei n, GLuint* textures);
void GLAPIENTRY glBindTexture(GLenum target, GLuint texture);
void GLAPIENTRY glTexParameteri(GLenum target, GLenum pname, GLint param);
void GLAPIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                             GLsizei height, GLint border, GLenum format, GLenum type,
                             const GLvoid* pixels);
void GLAPIENTRY glTexGeni(GLenum coord, GLenum pname, GLint param);

// ---- GLU --------------------------------------------------------------------

#define GLU_TESS_BEGIN_DATA 100106
// The _DATA callbacks take one more argument at the end, the pointer given to gluTessBeginPolygon.
#define GLU_TESS_VERTEX_DATA 100107
#define GLU_TESS_ERROR_DATA 100109
#define GLU_TESS_EDGE_FLAG_DATA 100110
#define GLU_TESS_COMBINE_DATA 100111
#define GLU_TESS_WINDING_ODD 100130
#define GLU_TESS_WINDING_NONZERO 100131
#define GLU_TESS_WINDING_RULE 100140

typedef struct GLUtesselator GLUtesselator;
typedef void(GLAPIENTRY* _GLUfuncptr)(void);

void GLAPIENTRY gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
GLint GLAPIENTRY gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width,
                                   GLsizei height, GLenum format, GLenum type, const void* data);

GLUtesselator* GLAPIENTRY gluNewTess(void);
void GLAPIENTRY gluDeleteTess(GLUtesselator* tess);
// The callback is cast to _GLUfuncptr but called with the signature `which` implies, so its real
// type must match exactly; WebAssembly traps on a mismatched indirect call.
void GLAPIENTRY gluTessCallback(GLUtesselator* tess, GLenum which, _GLUfuncptr callback);
void GLAPIENTRY gluTessProperty(GLUtesselator* tess, GLenum which, GLdouble data);
void GLAPIENTRY gluTessNormal(GLUtesselator* tess, GLdouble valueX, GLdouble valueY,
                              GLdouble valueZ);
void GLAPIENTRY gluTessBeginPolygon(GLUtesselator* tess, GLvoid* data);
void GLAPIENTRY gluTessBeginContour(GLUtesselator* tess);
// The tessellator hands `data` back to the callbacks, so what it points to must live until
// gluTessEndPolygon returns.
void GLAPIENTRY gluTessVertex(GLUtesselator* tess, GLdouble* location, GLvoid* data);
void GLAPIENTRY gluTessEndContour(GLUtesselator* tess);
void GLAPIENTRY gluTessEndPolygon(GLUtesselator* tess);

#ifdef __cplusplus
}
#endif

#endif
