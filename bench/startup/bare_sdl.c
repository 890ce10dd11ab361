/* The yardstick of the start-up benchmark: the least an SDL2 game does
 * before its first picture. Opens the mixer as the game does, a 640 x 480
 * window with SDL's default renderer, presents one black frame, says so on
 * stderr and waits until it is asked to end. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    fprintf(stderr, "bare: SDL does not start: %s\n", SDL_GetError());
    return 1;
  }
  /* No sound device is no failure: the game runs silent then too. */
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    fprintf(stderr, "bare: no sound: %s\n", Mix_GetError());
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : NULL;
  if (!renderer) {
    fprintf(stderr, "bare: no window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  fprintf(stderr, "bare: first frame (renderer %s)\n", info.name);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
  }
  Mix_CloseAudio();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
