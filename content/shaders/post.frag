#version 330 core
// The bloom chain's passes, one program each by define:
// POST_BRIGHT    the bright pass, into quarter size;
// POST_DOWN      a 2x downsample, four bilinear taps (a 4x4 box);
// POST_UP        a tent-filtered 2x upsample, added onto the level below by the blend state;
// otherwise      the blurred glow, screen-blended over the frame.
in vec2 vUv;
uniform sampler2D uTexture0;
uniform vec2 uTexel;       // one texel of uTexture0 in uv
uniform float uThreshold;  // display value above which a masked colour starts to glow
uniform float uStrength;
out vec4 fragColour;

vec3 Bright(vec4 c) {
    // The frame's alpha is its glow mask; within it, the brighter a colour the more of it glows.
    float peak = max(c.r, max(c.g, c.b));
    return c.rgb * (clamp((peak - uThreshold) / (1.0 - uThreshold), 0.0, 1.0) * clamp(c.a, 0.0, 1.0));
}

void main() {
#if defined(POST_BRIGHT)
    // Into quarter size: four bilinear taps, each the average of four texels (a 4x4 box).
    vec2 d = uTexel;
    fragColour = vec4((Bright(texture(uTexture0, vUv + vec2(-d.x, -d.y))) +
                       Bright(texture(uTexture0, vUv + vec2(d.x, -d.y))) +
                       Bright(texture(uTexture0, vUv + vec2(-d.x, d.y))) +
                       Bright(texture(uTexture0, vUv + vec2(d.x, d.y)))) * 0.25, 1.0);
#elif defined(POST_DOWN)
    vec2 d = uTexel;
    vec4 a = texture(uTexture0, vUv + vec2(-d.x, -d.y));
    vec4 b = texture(uTexture0, vUv + vec2(d.x, -d.y));
    vec4 c = texture(uTexture0, vUv + vec2(-d.x, d.y));
    vec4 e = texture(uTexture0, vUv + vec2(d.x, d.y));
    fragColour = vec4((a.rgb + b.rgb + c.rgb + e.rgb) * 0.25, 1.0);
#elif defined(POST_UP)
    // Four bilinear taps half a texel off each diagonal: a 3x3 tent, weights 1-2-1, for four reads.
    vec2 d = uTexel * 0.5;
    vec3 s = texture(uTexture0, vUv + vec2(-d.x, -d.y)).rgb + texture(uTexture0, vUv + vec2(d.x, -d.y)).rgb +
             texture(uTexture0, vUv + vec2(-d.x, d.y)).rgb + texture(uTexture0, vUv + vec2(d.x, d.y)).rgb;
    fragColour = vec4(s * 0.25, 1.0);
#else
    // The glow, blended over the frame by the blend state.
    fragColour = vec4(texture(uTexture0, vUv).rgb * uStrength, 1.0);
#endif
}
